/*
 * Checks the builder that collects values into groups by object key, and the venue recall tables
 * with their wire form. The builder tests add values, take the collection and look at its groups
 * or its encoded bytes; taking also resets the builder. The venue tests change and print a table,
 * then turn it into mappings that are encoded, read back and queried. Hand-written byte rows and
 * counts that are too large cover the limits of reading and writing.
 */
#include "MessageTestSupport.h"

#include "codec/Debug.h"
#include "message/MessageId.h"
#include "messages/MultiObjectSVSetBuilder.h"
#include "messages/VenueRecallMappings.h"

using namespace vexlinklibrary;
using namespace vexlinktest;

namespace {

// Renders each group as its key and the ids of its values, for example "5: 1 2;7: 3;".
std::string groupsOf(const ObjectValueCollection& collection)
{
    std::string out;
    for (std::uint32_t i = 0; i < collection.itemCount(); ++i) {
        out += std::to_string(collection.at(i).key()) + ":";
        for (std::uint32_t j = 0; j < collection.at(i).groups().itemCount(); ++j)
            out += " " + std::to_string(collection.at(i).groups().at(j).id);
        out += ";";
    }
    return out;
}

} // namespace

TEST(MultiObjectSVSetBuilder, RunsBecomeGroupsInArrivalOrder)
{
    struct Row
    {
        std::vector<std::uint32_t> keys;
        const char* groups;
    };
    // Only neighbouring equal keys share a group. With 5, 7, 5 the key 5 appears twice, because
    // arrival order is kept and groups are not merged.
    const Row rows[] = {
        { { 5, 5, 7 }, "5: 1 2;7: 3;" },
        { { 5, 7, 5 }, "5: 1;7: 2;5: 3;" },
        { { 9 }, "9: 1;" },
        { {}, "" },
    };
    for (const Row& row : rows) {
        MultiObjectSVSetBuilder builder;
        // Numbers the values as they are added, so the ids in the result show the order of
        // arrival.
        std::uint16_t sv = 0;
        for (auto key : row.keys)
            builder.addValue(key, ++sv, typeInt, std::int32_t(10));
        // Taking the collection also closes the run still open and empties the builder, so the
        // count returns to 0 and a second take finds nothing.
        EXPECT_EQ(groupsOf(builder.takeCollection()), row.groups);
        EXPECT_EQ(builder.addedCount(), 0);
        EXPECT_EQ(groupsOf(builder.takeCollection()), "");
    }
}

TEST(MultiObjectSVSetBuilder, ReportsAHundredValues)
{
    MultiObjectSVSetBuilder builder;
    // Adds 98 values. The next one is the 99th and still returns false; the one after it is the
    // 100th and returns true.
    for (int i = 1; i < 99; ++i)
        EXPECT_FALSE(builder.addValue(1, 1, typeShort, std::int32_t(i)));
    EXPECT_FALSE(builder.addValue(1, 1, typeShort, std::int32_t(99)));
    EXPECT_TRUE(builder.addValue(1, 1, typeShort, std::int32_t(100)));
    EXPECT_TRUE(builder.addValue(1, 1, typeFloat, std::int32_t(1))); // not accepted, still full
    EXPECT_EQ(builder.addedCount(), 100);
}

TEST(MultiObjectSVSetBuilder, ValueKindsAndCodes)
{
    MultiObjectSVSetBuilder builder;
    builder.addValue(1, 1, typeFloat, 0.1);
    // The value is cut to the low byte of 0x1FF, which is the FF in the expected bytes.
    builder.addValue(1, 2, typeUnsignedChar, std::int32_t(0x1FF));
    BLOCK block;
    block.setData({ 1, 2 });
    builder.addValue(1, 3, typeBigBlock, block);
    builder.addValue(1, 4, typeString, STRING("x"));
    builder.addValue(1, 5, typeLongLong, std::int64_t(-1));
    builder.addValue(1, 6, typeString, std::int32_t(1)); // wrong kind: nothing added
    EXPECT_EQ(builder.addedCount(), 5);

    const MultiObjectSVSet message(sourceA, destinationB, builder.takeCollection());
    // The payload starts with one object, key 1 and five values. Each value is a 16-bit id, a type
    // code and its data: 3D CC CC CD is 0.1 as a float, the block has a 4-byte length, and the
    // text has a 2-byte length of 4 for "x" and its terminator in 16-bit characters.
    EXPECT_EQ(hex(payloadOf(encoded(message))),
        "00 01 00 00 00 01 00 05 00 01 06 3D CC CC CD 00 02 01 FF 00 03 0C 00 00 00 02 01 02 00 04 09 00 04 00 78 "
        "00 00 00 05 0A FF FF FF FF FF FF FF FF");
    // The type code chooses the stored class: a BLOCK added as typeBigBlock is held as BIGBLOCK.
    EXPECT_NE(dynamic_cast<const SVInfo<BIGBLOCK>*>(&message.value(0, 2)), nullptr);
}

TEST(MultiObjectSVSetBuilder, NoObjectKeyStaysPending)
{
    MultiObjectSVSetBuilder builder;
    // Taking the collection does not close a run under noObject, so the value stays in the
    // builder. The change to key 3 closes it, and it comes out ahead of that key at the next take.
    builder.addValue(MultiObjectSVSetBuilder::noObject, 1, typeInt, std::int32_t(1));
    EXPECT_EQ(groupsOf(builder.takeCollection()), "");
    builder.addValue(3, 2, typeInt, std::int32_t(1));
    EXPECT_EQ(groupsOf(builder.takeCollection()), std::to_string(MultiObjectSVSetBuilder::noObject) + ": 1;3: 2;");
}

TEST(VenueTable, AddRemoveAndValidity)
{
    VenueTable table(3);
    const VenueTableEntry entry { 5, "", 2, Preset };
    EXPECT_TRUE(table.addEntry(1, entry));
    // Adding an equal entry again succeeds but stores nothing, so the list keeps one entry.
    EXPECT_TRUE(table.addEntry(1, entry));
    ASSERT_NE(table.findEntries(1), nullptr);
    EXPECT_EQ(table.findEntries(1)->size(), 1u);
    EXPECT_TRUE(table.removeEntry(1, entry));
    // Removing the last entry of an id removes the id as well, so the lookup gives null and not an
    // empty list.
    EXPECT_EQ(table.findEntries(1), nullptr);
    EXPECT_FALSE(table.removeEntry(1, entry));

    EXPECT_TRUE(table.isValid());
    // An action value outside the known ones is accepted by addEntry and is reported only by
    // isValid.
    table.addEntry(2, { 1, "", 0, static_cast<LocalAction>(7) });
    EXPECT_FALSE(table.isValid());
}

TEST(VenueTable, PrintsItsTextInPieces)
{
    VenueTable table(3);
    table.addEntry(4, { 5, "", 2, Preset });
    // Added second but printed first, because the venue ids are printed in ascending order.
    table.addEntry(1, { 7, "", 0, static_cast<LocalAction>(7) });
    std::vector<std::string> traces;
    setDebugTraceSink([&traces](const std::string& text) { traces.push_back(text); });
    table.print();
    // The sink refers to the local vector, so it has to be taken out before that vector goes away.
    setDebugTraceSink(nullptr);
    const std::vector<std::string> expected = {
        std::string(55, '-') + "\nNumber of Venue Ids = 2\n",
        "Venue Recall Id 1\n",
        "\tLocal Recall Id = 7\n\tVD Id = 0\n\tLocal Action = Unknown !!\n",
        "Venue Recall Id 4\n",
        "\tLocal Recall Id = 5\n\tVD Id = 2\n\tLocal Action = Preset\n",
    };
    EXPECT_EQ(traces, expected);

    // A table made with 9 prints the recall text, whereas one made with 3 prints the numeric
    // recall id.
    VenueTable text(9);
    text.addEntry(2, { 0, "Intro", 1, DoNothing });
    setDebugTraceSink([&traces](const std::string& t) { traces.push_back(t); });
    traces.clear();
    text.print();
    setDebugTraceSink(nullptr);
    ASSERT_EQ(traces.size(), 3u);
    EXPECT_EQ(traces[2], "\tLocal Recall String = Intro\n\tVD Id = 1\n\tLocal Action = Do Nothing\n");
}

TEST(VenueRecallMappings, ReadingByActionType)
{
    struct Row
    {
        const char* wire;
        std::uint32_t consumed;
        std::uint16_t items;
    };
    // A row starts with a 16-bit item count and an action type. Type 5 stops the reading after
    // those 3 bytes with no items, though the count says 5. An item adds 3 bytes for venue id and
    // action count, and a numeric action takes 4, so two of them give 3 + 3 + 8 = 14. In type 9
    // the recall id gives way to a length and text: 3 + 3 + 2 + 4 + 2 = 14.
    const Row rows[] = {
        { "00 05 05 FF FF", 3, 0 },
        { "00 01 01 00 07 01 00 05 02 04", 10, 1 },
        { "00 01 03 00 07 02 00 05 02 04 00 06 00 01", 14, 1 },
        { "00 01 09 00 07 01 00 04 00 41 00 00 01 02", 14, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.wire);
        VenueRecallMappings mappings;
        std::uint32_t position = 0;
        mappings.read(bytes(row.wire), position);
        EXPECT_EQ(position, row.consumed);
        EXPECT_EQ(mappings.count(), row.items);
    }
}

TEST(VenueRecallMappings, AccessorsNeverReadTheWrongFormOrPastTheList)
{
    VenueTable table(3);
    table.addEntry(1, { 5, "", 2, Preset });
    table.addEntry(1, { 7, "", 0, DoNothing });
    // Encoding and decoding first makes the accessors work on data read from the wire.
    const SetVenueTable message(
        encoded(SetVenueTable(sourceA, destinationB, VenueRecallMappings::fromVenueTable(table))));
    EXPECT_EQ(message.mappingCount(), 1);
    EXPECT_EQ(message.mappingActionType(), 3);

    // The outputs start at 99, a value the table does not contain, so a call that writes nothing
    // would be noticed.
    std::uint16_t venueId = 99;
    std::uint8_t actionCount = 99;
    message.mappingAt(0, venueId, actionCount);
    EXPECT_EQ(venueId, 1);
    EXPECT_EQ(actionCount, 2);

    std::uint16_t recallId = 99;
    std::uint8_t vd = 99;
    std::uint8_t action = 99;
    message.numericActionAt(0, 1, recallId, vd, action);
    EXPECT_EQ(recallId, 7);
    EXPECT_EQ(action, DoNothing);

    struct Miss
    {
        const char* name;
        std::function<void()> call;
    };
    STRING text("kept");
    recallId = 99;
    vd = 99;
    action = 99;
    venueId = 99;
    // The calls share the same output variables. Each must leave them untouched, so the starting
    // values hold for every row without being set again.
    const Miss misses[] = {
        { "action index past the item", [&] { message.numericActionAt(0, 5, recallId, vd, action); } },
        { "item index past the list", [&] { message.numericActionAt(1, 0, recallId, vd, action); } },
        { "text form on numeric actions", [&] { message.stringActionAt(0, 0, text, vd, action); } },
        { "mapping past the list", [&] { message.mappingAt(3, venueId, actionCount); } },
    };
    for (const Miss& miss : misses) {
        SCOPED_TRACE(miss.name);
        miss.call();
        EXPECT_EQ(recallId, 99);
        EXPECT_EQ(vd, 99);
        EXPECT_EQ(action, 99);
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(venueId, 99);
    }
}

TEST(VenueRecallMappings, CountsThatDoNotFitThrowBeforeWriting)
{
    VenueTable table(3);
    // 256 actions under one venue id are one more than the 8-bit action count can hold.
    for (int i = 0; i < 256; ++i)
        table.addEntry(1, { static_cast<std::uint16_t>(i), "", 0, Scene });
    const SetVenueTable message(sourceA, destinationB, VenueRecallMappings::fromVenueTable(table));
    // The byte already in the buffer must be the only one left after the failure, which shows that
    // the counts are checked before anything is appended.
    ByteBuffer wire { 0x42 };
    EXPECT_NE(networkErrorOf([&] { message.encode(wire); }), "");
    EXPECT_EQ(hex(wire), "42");

    table.removeEntry(1, { 255, "", 0, Scene });
    ByteBuffer fits;
    SetVenueTable(sourceA, destinationB, VenueRecallMappings::fromVenueTable(table)).encode(fits);
    // 25 bytes come before the payload, then 3 for item count and type, 3 for venue id and action
    // count, and 4 for each of the 255 actions: 1051 in total.
    EXPECT_EQ(fits.size(), 25u + 3 + 3 + 255 * 4);
}
