/*
 * Checks the table that maps a venue id to a list of local recalls, each with a number or name, a
 * VD id and an action. The tests cover adding and removing with the change reports sent to the
 * device, the validity check, the printed text and the binary record in both directions. The
 * recall id type decides how entries are stored in a record: type 3 writes numbers and type 9
 * writes names. A counting device stands in for listeners, so tests that look at reports reset its
 * counter after their set-up.
 */
#include "HexBytes.h"
#include "NodeChangeCountingDevice.h"

#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/VenueTable.h"
#include "values/Exceptions.h"
#include "values/VexMemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace TQ2;
using FrameworkTest::hexBytes;
using FrameworkTest::NodeChangeCountingDevice;

namespace {

class VenueTableTest : public ::testing::Test
{
protected:
    // The table belongs to the device's node, so the device must be declared before the reference
    // to it.
    NodeChangeCountingDevice device { 1, 0, "Speaker" };
    VenueTable& table = device.getNode().getVenueTable();
};

TEST_F(VenueTableTest, EqualEntryIsKeptOnceButEachAddIsReported)
{
    // The second add is equal to the first and stores nothing, but still returns true and reports
    // a change: three adds give two entries and three reports.
    EXPECT_TRUE(table.addEntry(5, VenueTableEntry(std::uint16_t(3), 1, VenueTableEntry::Scene)));
    EXPECT_TRUE(table.addEntry(5, VenueTableEntry(std::uint16_t(3), 1, VenueTableEntry::Scene)));
    EXPECT_TRUE(table.addEntry(5, VenueTableEntry(std::uint16_t(3), 2, VenueTableEntry::Scene)));
    ASSERT_NE(table.getEntries(5), nullptr);
    EXPECT_EQ(table.getEntries(5)->size(), 2u);
    EXPECT_EQ(device.nodeChanges, 3);
}

TEST_F(VenueTableTest, RemovingTheLastEntryRemovesTheVenueAndMissesTellNobody)
{
    const VenueTableEntry entry(std::uint16_t(3), 1, VenueTableEntry::Preset);
    table.addEntry(5, entry);
    // Drops the report made by the add above, so that the counts below belong to the removals
    // alone.
    device.nodeChanges = 0;

    // One miss has the right venue but another recall id, the other a venue that is not there;
    // both return false without a report.
    EXPECT_FALSE(table.removeEntry(5, VenueTableEntry(std::uint16_t(4), 1, VenueTableEntry::Preset)));
    EXPECT_FALSE(table.removeEntry(6, entry));
    EXPECT_EQ(device.nodeChanges, 0);

    EXPECT_TRUE(table.removeEntry(5, entry));
    // A venue without entries is not kept, so the result is a null pointer and not an empty list.
    // Callers must test for null before using it.
    EXPECT_EQ(table.getEntries(5), nullptr);
    EXPECT_TRUE(table.getVenues().empty());
    EXPECT_EQ(device.nodeChanges, 1);
}

TEST_F(VenueTableTest, NamedTableRecordHasTheExactBytesAndReadsBackEqual)
{
    // Type 9 makes the record carry the name, as a four-byte length followed by the text. A table
    // left at its starting type 3 would write the two-byte number instead.
    table.setRecallIdType(9);
    table.addEntry(2, VenueTableEntry(VexString("Warm"), 1, VenueTableEntry::Scene));
    VexMemoryStream stream(64);
    table.writeToStream(stream);
    // Venues 1, type 9, venue 2 with 1 entry: "Warm", VD 1, action 2.
    EXPECT_EQ(hexBytes(stream), "00 01 09 00 02 00 01 00 00 00 04 57 61 72 6D 01 02");

    NodeChangeCountingDevice other { 1, 0, "Speaker" };
    VenueTable& copy = other.getNode().getVenueTable();
    // This entry must disappear, because reading replaces the table's content and does not merge
    // into it.
    copy.addEntry(9, VenueTableEntry(std::uint16_t(1), 0, VenueTableEntry::SVsOnly));
    other.nodeChanges = 0;
    copy.readFromStream(stream);
    EXPECT_EQ(copy.getRecallIdType(), 9);
    EXPECT_EQ(copy.getVenues(), table.getVenues());
    // At least one report is required; how many a read makes is left open.
    EXPECT_GE(other.nodeChanges, 1);
}

TEST_F(VenueTableTest, NumberedEntriesCarryTheActionsLowByte)
{
    // 513 is 2 * 256 + 1 and is written as 02 01. The action has one byte in the record, so 300
    // becomes 300 - 256 = 44, written as 2C, and 44 is what comes back.
    table.addEntry(7, VenueTableEntry(std::uint16_t(513), 3, 300));
    VexMemoryStream stream(64);
    table.writeToStream(stream);
    EXPECT_EQ(hexBytes(stream), "00 01 03 00 07 00 01 02 01 03 2C");
    NodeChangeCountingDevice other { 1, 0, "Speaker" };
    other.getNode().getVenueTable().readFromStream(stream);
    EXPECT_EQ(other.getNode().getVenueTable().getEntries(7)->front().localAction, 44u);
}

TEST_F(VenueTableTest, UnknownRecallTypeIsRefusedOnlyWithEntries)
{
    // Type 4 is neither of the two usable kinds. While the table is empty no entry depends on it,
    // so the record is just venue count 0 and the type.
    table.setRecallIdType(4);
    VexMemoryStream empty(16);
    table.writeToStream(empty);
    EXPECT_EQ(hexBytes(empty), "00 00 04");
    EXPECT_TRUE(table.isValid());

    table.addEntry(1, VenueTableEntry());
    VexMemoryStream stream(16);
    // With one entry the type matters, and the check must run before the first byte is written, so
    // the stream stays empty. isValid throws here too and does not return false.
    EXPECT_THROW(table.writeToStream(stream), VenueTableContentException);
    EXPECT_EQ(stream.size(), 0u);
    EXPECT_THROW(table.isValid(), VenueTableContentException);

    // One venue, type 4, venue id 1, one entry. The record ends before the entry's own fields, and
    // the expected error is about the content, not about running out of bytes.
    VexMemoryStream record(16);
    record.writeUWord(1);
    record.writeUByte(4);
    record.writeUWord(1);
    record.writeUWord(1);
    EXPECT_THROW(table.readFromStream(record), VenueTableContentException);
}

TEST_F(VenueTableTest, AnActionBeyondTheListMakesTheTableInvalid)
{
    table.addEntry(1, VenueTableEntry(std::uint16_t(1), 0, VenueTableEntry::DoNothing));
    EXPECT_TRUE(table.isValid());
    // An unlisted action gives false, unlike an unusable recall type, which makes isValid throw.
    table.addEntry(1, VenueTableEntry(std::uint16_t(2), 0, 7));
    EXPECT_FALSE(table.isValid());
}

TEST_F(VenueTableTest, CountsTheRecordCannotHoldAreRefusedBeforeWriting)
{
    // The counter is wider than 16 bits because a 16-bit one would wrap to 0 after 65535 and never
    // end the loop. It fills 65536 venues, one more than the record's two-byte count can hold.
    for (unsigned venue = 0; venue <= 65535; ++venue)
        table.addEntry(static_cast<std::uint16_t>(venue), VenueTableEntry());
    table.addEntry(0, VenueTableEntry(std::uint16_t(1), 0, 0));
    VexMemoryStream stream(16);
    EXPECT_THROW(table.writeToStream(stream), VenueTableContentException);
    EXPECT_EQ(stream.size(), 0u);
}

TEST_F(VenueTableTest, AVenueWithMoreEntriesThanTheRecordCountsIsRefusedBeforeWriting)
{
    // The fullest venue a record holds, read in one go (adding the entries
    // one by one compares each with all before it), then one entry more.
    constexpr unsigned most = 65535;
    // The fields before the entries take 2 + 1 + 2 + 2 = 7 bytes, and an entry takes 4: two for
    // the id, one for the VD and one for the action.
    VexMemoryStream record(8 + 4 * most);
    record.writeUWord(1);
    record.writeUByte(3);
    record.writeUWord(7);
    record.writeUWord(most);
    for (unsigned id = 0; id < most; ++id) {
        record.writeUWord(static_cast<std::uint16_t>(id));
        record.writeUByte(0);
        record.writeUByte(VenueTableEntry::DoNothing);
    }
    table.readFromStream(record);
    ASSERT_EQ(table.getEntries(7)->size(), most);
    VexMemoryStream full(record.size());
    table.writeToStream(full);
    ASSERT_EQ(full.size(), record.size());
    // Equal bytes after reading and writing also show that the entries keep their order.
    EXPECT_TRUE(std::equal(full.data(), full.data() + full.size(), record.data()));

    // The ids so far run from 0 to 65534, so 65535 is new and is not dropped as a duplicate. It
    // makes 65536 entries, which no longer fits the two-byte count.
    table.addEntry(7, VenueTableEntry(std::uint16_t(most), 0, VenueTableEntry::DoNothing));
    VexMemoryStream stream(16);
    EXPECT_THROW(table.writeToStream(stream), VenueTableContentException);
    EXPECT_EQ(stream.size(), 0u);
}

TEST_F(VenueTableTest, CutRecordKeepsTheVenuesReadSoFar)
{
    table.addEntry(1, VenueTableEntry(std::uint16_t(1), 0, 0));
    table.addEntry(2, VenueTableEntry(std::uint16_t(2), 0, 0));
    VexMemoryStream stream(64);
    table.writeToStream(stream);
    VexMemoryStream cut(64);
    // The last entry is four bytes long, so cutting two takes away its VD id and action. Venue 1
    // is complete by then and stays; venue 2 must not appear half read.
    cut.write(stream.data(), static_cast<unsigned>(stream.size() - 2));

    NodeChangeCountingDevice other { 1, 0, "Speaker" };
    EXPECT_THROW(other.getNode().getVenueTable().readFromStream(cut), VexStreamReadException);
    EXPECT_NE(other.getNode().getVenueTable().getEntries(1), nullptr);
    EXPECT_EQ(other.getNode().getVenueTable().getEntries(2), nullptr);
}

TEST_F(VenueTableTest, PrintsEveryVenueBetweenRules)
{
    const std::string rule(55, '-');
    std::ostringstream empty;
    table.print(empty);
    EXPECT_EQ(empty.str(), rule + "\nNumber of Venue Ids = 0\n" + rule + "\n");

    table.addEntry(4, VenueTableEntry(std::uint16_t(12), 1, VenueTableEntry::Snapshot));
    // Action 9 has no name and prints as unknown without making print fail.
    table.addEntry(4, VenueTableEntry(std::uint16_t(13), 2, 9));
    std::ostringstream out;
    table.print(out);
    EXPECT_EQ(out.str(),
        rule + "\nNumber of Venue Ids = 1\nVenue Recall Id 4\n"
            + "\tLocal Recall Id = 12\n\tVD Id = 1\n\tLocal Action = Snapshot\n"
            + "\tLocal Recall Id = 13\n\tVD Id = 2\n\tLocal Action = Unknown !!\n" + rule + "\n");
}

TEST(VenueTableEntryTest, PrintsTheRecallByNumberOnlyForTypeThree)
{
    struct Case
    {
        VenueTableEntry entry;
        int type;
        const char* text;
    };
    // The type passed to print decides which field is shown, not how the entry was built. The last
    // entry holds the number 1, but type 9 prints its name, which is empty. Type 0 also prints the
    // name, so 3 is the only type here that gives a number.
    const Case cases[] = {
        { VenueTableEntry(), 3, "\tLocal Recall Id = 0\n\tVD Id = 0\n\tLocal Action = Do Nothing\n" },
        { VenueTableEntry(VexString("Warm"), 2, 0), 0,
            "\tLocal Recall String = 'Warm'\n\tVD Id = 2\n\tLocal Action = SVs Only\n" },
        { VenueTableEntry(std::uint16_t(1), 1, 255), 9,
            "\tLocal Recall String = ''\n\tVD Id = 1\n\tLocal Action = Unknown !!\n" },
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        c.entry.print(c.type, out);
        EXPECT_EQ(out.str(), c.text);
    }
}

TEST(VenueTableEntryTest, EqualityComparesAllFourFields)
{
    // An entry made from a number has an empty name, and one made from a name has number 0, so
    // these two have the same four fields.
    EXPECT_EQ(VenueTableEntry(VexString(""), 1, 2), VenueTableEntry(std::uint16_t(0), 1, 2));
    EXPECT_NE(VenueTableEntry(VexString("warm"), 1, 2), VenueTableEntry(VexString("Warm"), 1, 2));
    EXPECT_NE(VenueTableEntry(std::uint16_t(1), 1, 2), VenueTableEntry(std::uint16_t(1), 1, 3));
}

} // namespace
