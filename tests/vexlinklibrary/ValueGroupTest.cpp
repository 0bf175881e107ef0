/*
 * Checks the value records, and the lists and collections that carry them, against exact wire
 * bytes. Most tests write a record and compare the hex text, or read fixed bytes and compare
 * fields and the final position. Failure tests look at what is left behind: how far the position
 * moved, which records a list kept and whether an output buffer was restored. Lists, collections
 * and holders own copies of what they are given, so several tests destroy or change the source
 * before looking at the copy.
 */
#include "WireTestSupport.h"

#include "values/BaseDataTypeValue.h"
#include "values/ListInfo.h"
#include "values/SVIDValue.h"
#include "values/SubscriptionInfo.h"
#include "values/TypedRecord.h"
#include "values/ValueGroupsCollectionImpl.h"

#include <random>

using namespace vexlinklibrary;
using namespace vexlinktest;

namespace {

// Each use also checks that size() agrees with the bytes really written. This relies on the buffer
// starting empty.
template <typename Record> ByteBuffer written(const Record& record)
{
    ByteBuffer buffer;
    record.write(buffer);
    EXPECT_EQ(buffer.size(), record.size());
    return buffer;
}

// Needs a default constructor and expects the record to use up the whole buffer. If read throws,
// the position check is not reached and the exception goes to the caller.
template <typename Record> Record readBack(const ByteBuffer& wire)
{
    Record record;
    std::uint32_t position = 0;
    record.read(wire, position);
    EXPECT_EQ(position, wire.size());
    return record;
}

// A typed value for the holder tests.
class NumberValue : public BaseDataTypeValue
{
public:
    // The type code 3 is written before the 16-bit value, so 0x0102 becomes 03 01 02.
    explicit NumberValue(std::uint16_t v)
        : value(3, v)
    { }
    void write(ByteBuffer& buffer) const override { value.write(buffer); }
    std::uint32_t size() const override { return value.size(); }
    // Copies as NumberValue, so a holder that only knows the base type still gets the complete
    // object.
    std::unique_ptr<BaseDataTypeValue> clone() const override { return std::make_unique<NumberValue>(*this); }
    DataTypeValueGroup<std::uint16_t> value;
};

} // namespace

TEST(Records, FixedRecordsGoldenBothWays)
{
    EXPECT_EQ(hex(written(BaseValueGroup(0x1234))), "12 34");
    EXPECT_EQ(readBack<BaseValueGroup>(bytes("12 34")).id, 0x1234);

    EXPECT_EQ(hex(written(SVListInfo(0x0010, 0x0203))), "00 10 02 03");
    EXPECT_EQ(readBack<SVListInfo>(bytes("00 10 02 03")).classId, 0x0203);

    // 66051 is 0x00010203; four different bytes make a wrong byte order visible.
    EXPECT_EQ(hex(written(ObjectListInfo(66051, 7))), "00 01 02 03 00 07");
    EXPECT_EQ(readBack<ObjectListInfo>(bytes("00 01 02 03 00 07")).objectId, 66051u);

    EXPECT_EQ(hex(written(VDInfo(2, 0x0100))), "02 01 00");
    EXPECT_EQ(readBack<VDInfo>(bytes("02 01 00")).classId, 0x0100);

    EXPECT_EQ(hex(written(SVIDValue(5, 0x8000))), "00 05 80 00");
    EXPECT_EQ(readBack<SVIDValue>(bytes("00 05 80 00")).value, 0x8000);

    // The length field counts bytes, terminator included: "ab" takes (2 + 1) * 2 = 6.
    EXPECT_EQ(hex(written(SVIDValueString(7, "ab"))), "00 07 00 06 00 61 00 62 00 00");
    EXPECT_EQ(readBack<SVIDValueString>(bytes("00 07 00 06 00 61 00 62 00 00")).value, "ab");

    const SubscriptionInfo subscription(0x0102, 0, VexlinkAddressImpl(3, 4, 5), 0x0102, 0, 0, 0xBEEF);
    EXPECT_EQ(subscription.size(), 16u);
    EXPECT_EQ(hex(written(subscription)), "01 02 00 00 03 04 00 00 05 01 02 00 00 00 BE EF");
    const auto back = readBack<SubscriptionInfo>(written(subscription));
    // The address sits in the middle and the parameter at the end, so a field read with the wrong
    // width before them would shift what they receive.
    EXPECT_EQ(back.subscriberAddress, VexlinkAddressImpl(3, 4, 5));
    EXPECT_EQ(back.parameter, 0xBEEF);

    EXPECT_EQ(hex(written(ShortSubscriptionInfo(9, 9))), "00 09 00 09");
}

TEST(Records, FixedRecordsTruncatedAtEveryOffset)
{
    const SubscriptionInfo subscription(1, 2, VexlinkAddressImpl(3, 4, 5), 6, 7, 8, 9);
    // The cut buffer must make read itself throw; a short record that was merely accepted would
    // not satisfy this check.
    expectEveryCutThrows(written(subscription), [](const ByteBuffer& b) { readBack<SubscriptionInfo>(b); });
    expectEveryCutThrows(written(SVIDValueString(7, "ab")), [](const ByteBuffer& b) { readBack<SVIDValueString>(b); });
    expectEveryCutThrows(written(ObjectListInfo(1, 2)), [](const ByteBuffer& b) { readBack<ObjectListInfo>(b); });

    // A failed identifier read leaves identifier and position alone.
    BaseValueGroup record(0x4242);
    std::uint32_t position = 0;
    EXPECT_EQ(networkErrorOf([&] { record.read(bytes("12"), position); }), "Buffer too short for value");
    EXPECT_EQ(record.id, 0x4242);
    EXPECT_EQ(position, 0u);
}

TEST(Records, TypedRecordReaders)
{
    // consumed is the expected position after the read and appended the expected list count. With
    // appended at 0 the code is not compared.
    struct Row
    {
        const char* wire;
        bool attribute;
        std::uint32_t consumed;
        int appended;
        std::uint8_t code;
    };
    // A record is a two-byte identifier, a one-byte type code and the value, so the first row
    // takes 2 + 1 + 2 = 5 bytes. Codes 0D and FF are not known to the readers: they consume the
    // three leading bytes, append nothing, do not throw and leave the rest unread. Code 8 has a
    // two-byte length before its data and code 0C a four-byte one.
    const Row rows[] = {
        { "00 05 03 12 34", false, 5, 1, 3 },
        { "00 07 09 00 06 00 61 00 62 00 00", true, 11, 1, 9 },
        { "00 01 0D", true, 3, 0, 0 },
        { "00 01 FF 01 02", false, 3, 0, 0 },
        { "00 02 00 FF", false, 4, 1, 0 },
        { "00 03 07 3F F0 00 00 00 00 00 00", true, 11, 1, 7 },
        { "00 04 0C 00 00 00 02 AA BB", false, 9, 1, 12 },
        { "00 04 08 00 01 AA", true, 6, 1, 8 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.wire);
        BaseValueGroups list;
        std::uint32_t position = 0;
        const ByteBuffer wire = bytes(row.wire);
        if (row.attribute)
            readAttributeInfo(wire, position, list);
        else
            readSVInfo(wire, position, list);
        EXPECT_EQ(position, row.consumed);
        ASSERT_EQ(list.count(), row.appended);
        // For an unknown code the list is empty, and at(0) would throw.
        if (row.appended) {
            EXPECT_EQ(list.at(0).dataType(), row.code);
            // Re-encoding gives back exactly the bytes read.
            ByteBuffer again;
            list.at(0).write(again);
            EXPECT_EQ(hex(again), row.wire);
        }
    }

    BaseValueGroups list;
    std::uint32_t position = 0;
    readSVInfo(bytes("00 05 03 12 34"), position, list);
    // The cast proves that code 3 produced a record typed for 16-bit values, which the bytes alone
    // would not show.
    const auto* sv = dynamic_cast<const SVInfo<std::uint16_t>*>(&list.at(0));
    ASSERT_NE(sv, nullptr);
    EXPECT_EQ(sv->id, 5);
    EXPECT_EQ(sv->value(), 0x1234);
    // The next call reads a different buffer, so the position starts over. The list is kept, which
    // puts the new record at index 1.
    position = 0;
    readAttributeInfo(bytes("00 07 09 00 06 00 61 00 62 00 00"), position, list);
    const auto* text = dynamic_cast<const AttributeInfo<STRING>*>(&list.at(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->value(), "ab");
}

TEST(Records, TypedReaderFailureAppendsNothing)
{
    BaseValueGroups list;
    list.add(BaseValueGroup(1));
    std::uint32_t position = 0;
    // Code 5 needs four value bytes and only two follow. The position stays at 3, after identifier
    // and code, so a caller cannot take an unchanged position as the sign of failure.
    EXPECT_EQ(
        networkErrorOf([&] { readSVInfo(bytes("00 05 05 00 01"), position, list); }), "Buffer too short for value");
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(position, 3u);

    // Every cut of every type's record fails the same way.
    const char* wires[] = { "00 01 00 FF", "00 01 01 FF", "00 01 02 FF FE", "00 01 03 12 34", "00 01 04 00 00 00 01",
        "00 01 05 00 00 00 01", "00 01 06 3F 80 00 00", "00 01 07 3F F0 00 00 00 00 00 00", "00 01 08 00 01 AA",
        "00 01 09 00 04 00 41 00 00", "00 01 0A 00 00 00 00 00 00 00 01", "00 01 0B 00 00 00 00 00 00 00 01",
        "00 01 0C 00 00 00 01 AA" };
    // The records cover the codes 0 to 0C, one each, so each value type meets a missing
    // identifier, code and value.
    for (const char* wire : wires) {
        expectEveryCutThrows(bytes(wire), [](const ByteBuffer& part) {
            BaseValueGroups list;
            std::uint32_t position = 0;
            try {
                readAttributeInfo(part, position, list);
            } catch (const NetworkException&) {
                EXPECT_EQ(list.count(), 0);
                // Passes the exception on after the list has been checked, because
                // expectEveryCutThrows has to see it.
                throw;
            }
        });
    }
}

TEST(Records, TypedRecordReadTakesOnlyTheIdentifier)
{
    // The value 2.5 must survive: the bytes after the identifier hold 1.0 (3F 80 00 00), but read
    // stops before the type code. Code and value are left to readSVInfo and readAttributeInfo.
    AttributeInfo<float> record(1, 6, 2.5f);
    std::uint32_t position = 0;
    record.read(bytes("00 09 06 3F 80 00 00"), position);
    EXPECT_EQ(position, 2u);
    EXPECT_EQ(record.id, 9);
    EXPECT_EQ(record.value(), 2.5f);
    EXPECT_EQ(SVInfo<double>(1, 7, 1.0).dataType(), 7);
    // Records without a type code answer 0, which is also a valid code, so 0 alone does not tell
    // the two apart.
    EXPECT_EQ(SVIDValue(1, 2).dataType(), 0);
    EXPECT_EQ(BaseValueGroup(3).dataType(), 0);
}

TEST(Records, ClonesKeepTheirTypeAndSurviveTheSource)
{
    auto source = std::make_unique<SVIDValueString>(4, "text");
    const auto copy = source->clone();
    // Destroying the source first shows that the clone owns its text.
    source.reset();
    const auto* text = dynamic_cast<const SVIDValueString*>(copy.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->value, "text");
}

TEST(ValueGroupsImpl, ListsGoldenBothWays)
{
    BaseValueGroups empty;
    EXPECT_EQ(hex(written(empty)), "00 00");
    // The second template argument sets the width of the count, so an empty list takes one byte
    // here and two above.
    ValueGroupsImpl<BaseDataTypeValue, std::uint8_t> emptyShort;
    EXPECT_EQ(hex(written(emptyShort)), "00");

    BaseValueGroups two;
    two.add(BaseValueGroup(1));
    two.add(BaseValueGroup(2));
    EXPECT_EQ(hex(written(two)), "00 02 00 01 00 02");
    EXPECT_EQ(two.size(), 6u);

    BaseValueGroups read;
    read.add(BaseValueGroup(9));
    std::uint32_t position = 0;
    // Reading appends and does not clear: the record already there stays at index 0 and the two
    // new ones follow it.
    read.read(bytes("00 02 00 01 00 02"), position);
    ASSERT_EQ(read.count(), 3);
    EXPECT_EQ(read.at(0).id, 9);
    EXPECT_EQ(read.at(2).id, 2);

    // The one-byte list's generic read makes placeholders from the count byte.
    position = 0;
    ValueGroupsImpl<BaseDataTypeValue, std::uint8_t> placeholders;
    // Only the count byte is consumed. AA and BB stay unread, since the placeholders have no wire
    // form of their own.
    placeholders.read(bytes("03 AA BB"), position);
    EXPECT_EQ(placeholders.count(), 3);
    EXPECT_EQ(position, 1u);
}

TEST(ValueGroupsImpl, TruncatedListKeepsCompletedRecords)
{
    BaseValueGroups list;
    std::uint32_t position = 0;
    // The count promises three records but the third has a single byte. The position stops after
    // the count and two whole records, 2 + 2 * 2 = 6, and those two remain in the list.
    EXPECT_EQ(
        networkErrorOf([&] { list.read(bytes("00 03 00 01 00 02 00"), position); }), "Buffer too short for value");
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(position, 6u);

    ValueGroupsImpl<SVListInfo, std::uint16_t> entries;
    entries.add(SVListInfo(1, 2));
    entries.add(SVListInfo(3, 4));
    // Here a cut can fall within the count, within a record or between two records. The last case
    // must fail as well, because the count still asks for more.
    expectEveryCutThrows(written(entries), [](const ByteBuffer& part) {
        ValueGroupsImpl<SVListInfo, std::uint16_t> list;
        std::uint32_t position = 0;
        list.read(part, position);
    });
}

TEST(ValueGroupsImpl, CopiesAreDeepAndKeepConcreteTypes)
{
    auto source = std::make_unique<BaseValueGroups>();
    SVInfo<float> sv(1, 6, 0.5f);
    source->add(sv);
    sv.dataTypeValue.value = 9.0f; // add copied: the list does not see this
    source->add(AttributeInfo<STRING>(2, 9, "x"));
    source->add(SVIDValue(3, 4));
    source->add(BaseValueGroup(5));

    // Copying goes through the list's base-typed elements, so each of the four kinds must keep its
    // own type for the casts and the bytes below to match.
    const BaseValueGroups copy(*source);
    source.reset();
    ASSERT_EQ(copy.count(), 4);
    const auto* first = dynamic_cast<const SVInfo<float>*>(&copy.at(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value(), 0.5f);
    EXPECT_NE(dynamic_cast<const AttributeInfo<STRING>*>(&copy.at(1)), nullptr);
    EXPECT_NE(dynamic_cast<const SVIDValue*>(&copy.at(2)), nullptr);
    // After the count 00 04 come 7, 9, 4 and 2 bytes. Only the first two records carry a type
    // code, 06 and 09.
    EXPECT_EQ(hex(written(copy)), "00 04 00 01 06 3F 00 00 00 00 02 09 00 04 00 78 00 00 00 03 00 04 00 05");

    // With four records the last valid index is 3.
    EXPECT_EQ(networkErrorOf([&] { copy.at(4); }), "List index out of range");
}

TEST(ValueGroupsImpl, CountsThatDoNotFitThrowBeforeWriting)
{
    BaseValueGroups list;
    // 65535 is the largest count that fits in two bytes, so this list must still be written.
    for (int i = 0; i < 65535; ++i)
        list.add(BaseValueGroup(1));
    ByteBuffer wire { 0x42 };
    list.write(wire);
    // The byte already in the buffer, the two-byte count and two bytes for each record.
    EXPECT_EQ(wire.size(), 1u + 2 + 2 * 65535);

    list.add(BaseValueGroup(1));
    // The marker byte stands for earlier content: a failed write must neither remove it nor leave
    // anything after it.
    wire = { 0x42 };
    EXPECT_NE(networkErrorOf([&] { list.write(wire); }), "");
    EXPECT_EQ(hex(wire), "42");

    ValueGroupsImpl<BaseDataTypeValue, std::uint8_t> shortList;
    // One record more than the 255 that a one-byte count can express.
    for (int i = 0; i < 256; ++i)
        shortList.add(BaseDataTypeValue());
    EXPECT_NE(networkErrorOf([&] { shortList.write(wire); }), "");
    EXPECT_EQ(hex(wire), "42");

    // A record that cannot be written takes its list's bytes back with it.
    BaseValueGroups texts;
    texts.add(SVIDValueString(1, "ok"));
    // 40000 characters need 80002 bytes with the terminator, more than a 16-bit length can hold.
    // The valid record in front of it makes sure that something was written before the failure.
    texts.add(SVIDValueString(2, STRING(std::string(40000, 'x'))));
    EXPECT_NE(networkErrorOf([&] { texts.write(wire); }), "");
    EXPECT_EQ(hex(wire), "42");
}

TEST(ValueGroupsCollection, GoldenAndCopies)
{
    using AttributeCollection = ValueGroupsCollectionImpl<std::uint16_t, BaseValueGroups>;
    BaseValueGroups ids;
    ids.add(BaseValueGroup(3));
    auto collection = std::make_unique<AttributeCollection>();
    collection->add(0x0102, ids);
    ids.add(BaseValueGroup(4)); // add copied the list
    ByteBuffer wire;
    collection->write(wire);
    // One item, key 0x0102, then its list with a count of one and the identifier 3: 2 + 2 + 2 + 2
    // = 8 bytes.
    EXPECT_EQ(hex(wire), "00 01 01 02 00 01 00 03");
    EXPECT_EQ(collection->size(), 8u);

    const AttributeCollection copy(*collection);
    collection.reset();
    // The source is gone by now, so key and list must be the copy's own.
    EXPECT_EQ(copy.at(0).key(), 0x0102);
    EXPECT_EQ(copy.at(0).groups().at(0).id, 3);
    EXPECT_EQ(networkErrorOf([&] { copy.at(1); }), "Collection index out of range");

    ValueGroupsCollectionItem<std::uint32_t, BaseValueGroups> item(7, BaseValueGroups());
    // A four-byte key plus the two-byte count of an empty list. The empty collection below has
    // just its count.
    EXPECT_EQ(item.size(), 6u);
    EXPECT_EQ(AttributeCollection().size(), 2u);
}

TEST(DataTypeValueHolder, CopiesByCloneAndRefusesToWriteEmpty)
{
    // The holder is typed for the base class, so the value's code and number survive the copy only
    // through clone.
    auto first = std::make_unique<DataTypeValue<BaseDataTypeValue>>(NumberValue(0x0102));
    const DataTypeValue<BaseDataTypeValue> copy(*first);
    first.reset();
    ByteBuffer wire;
    copy.write(wire);
    EXPECT_EQ(hex(wire), "03 01 02");
    EXPECT_EQ(copy.size(), 3u);

    const DataTypeValue<BaseDataTypeValue> empty;
    // Copying an empty holder must work although there is nothing to clone, and the copy is empty
    // too.
    const DataTypeValue<BaseDataTypeValue> emptyCopy(empty);
    EXPECT_EQ(emptyCopy.size(), 0u);
    EXPECT_FALSE(emptyCopy.hasValue());
    ByteBuffer untouched { 0x42 };
    // An empty holder has size 0 but refuses to write, and it throws before touching the buffer.
    EXPECT_EQ(networkErrorOf([&] { empty.write(untouched); }), "No value to write");
    EXPECT_EQ(hex(untouched), "42");

    // A plain BaseDataTypeValue, unlike an empty holder, writes successfully and adds no bytes.
    const BaseDataTypeValue placeholder;
    EXPECT_EQ(written(placeholder).size(), 0u);
}

TEST(Records, RandomBytesOnlyEverThrowNetworkException)
{
    std::mt19937 random(18106);
    std::uniform_int_distribution<int> byte(0, 255);
    // A length of 0 is included, so the readers also meet an empty buffer.
    std::uniform_int_distribution<int> length(0, 40);
    // Each reader builds its record or list anew, so nothing carries over from one buffer to the
    // next.
    const std::vector<std::function<void(const ByteBuffer&, std::uint32_t&)>> readers = {
        [](const ByteBuffer& b, std::uint32_t& p) {
            BaseValueGroups l;
            readSVInfo(b, p, l);
        },
        [](const ByteBuffer& b, std::uint32_t& p) {
            BaseValueGroups l;
            readAttributeInfo(b, p, l);
        },
        [](const ByteBuffer& b, std::uint32_t& p) { SubscriptionInfo().read(b, p); },
        [](const ByteBuffer& b, std::uint32_t& p) { ShortSubscriptionInfo().read(b, p); },
        [](const ByteBuffer& b, std::uint32_t& p) { SVIDValue().read(b, p); },
        [](const ByteBuffer& b, std::uint32_t& p) { SVIDValueString().read(b, p); },
        [](const ByteBuffer& b, std::uint32_t& p) { ValueGroupsImpl<VDInfo, std::uint16_t>().read(b, p); },
        [](const ByteBuffer& b, std::uint32_t& p) { ValueGroupsImpl<ObjectListInfo, std::uint16_t>().read(b, p); },
        [](const ByteBuffer& b, std::uint32_t& p) { BaseValueGroups().read(b, p); },
    };
    for (int round = 0; round < 2000; ++round) {
        ByteBuffer noise(static_cast<std::size_t>(length(random)));
        for (auto& b : noise)
            b = static_cast<std::uint8_t>(byte(random));
        for (const auto& reader : readers) {
            std::uint32_t position = 0;
            // Only NetworkException is caught, so an exception of another type leaves the loop and
            // fails the test.
            try {
                reader(noise, position);
            } catch (const NetworkException&) { }
            // Checked after success and failure alike: even a read that threw must not leave the
            // position past the end of the buffer.
            EXPECT_LE(position, noise.size());
        }
    }
}
