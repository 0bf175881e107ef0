/*
 * Drives an in-memory block provider through its public calls and, at the end, the registry that
 * keeps providers by name. The fixture adds a recording listener before each test body runs, so
 * tests can compare what was heard with what they did. In these tests setBlock stores bytes
 * without a notification, while create, writeAll, rename and remove report the changes they make.
 * Blocks come back as raw pointers the caller must delete, and an open block goes on reading after
 * its name is gone.
 */
#include "ExpectFailure.h"
#include "RecordingBlockListener.h"

#include "values/DataBlockProviderRegistry.h"
#include "values/MemDataBlock.h"
#include "values/MemDataBlockProvider.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace TQ2;
using FrameworkTest::expectFailure;

namespace {

// Allocated for setBlock, which is handed the raw pointer; no test deletes the vector itself or
// touches it after that call.
std::vector<std::uint8_t>* bytes(const std::string& text)
{
    return new std::vector<std::uint8_t>(text.begin(), text.end());
}

// Reads from the current position to the end. The buffer is sized for the whole block and then cut
// to what arrived: with 6 bytes held and 2 already read, one read gets 4, the next throws to
// report the end, and 4 characters stay.
std::string readRest(DataBlock& block)
{
    std::string out(block.size(), '\0');
    std::uint32_t got = 0;
    try {
        while (got < out.size())
            got += block.read(&out[got], static_cast<std::uint32_t>(out.size() - got));
    } catch (const TQ2Exception&) { }
    out.resize(got);
    return out;
}

class MemDataBlockTest : public ::testing::Test
{
protected:
    void SetUp() override { provider.addListener(&listener); }

    MemDataBlockProvider provider;
    RecordingBlockListener listener;
};

TEST_F(MemDataBlockTest, WriteAllThenReadAllRoundTripsAndReportsOneChange)
{
    ASSERT_TRUE(provider.writeAll("a", "xyz"));
    EXPECT_EQ(listener.calls, (std::vector<std::string> { "changed a" }));
    std::string out;
    EXPECT_TRUE(provider.readAll("a", out));
    EXPECT_EQ(out, "xyz");
    EXPECT_EQ(listener.calls.size(), 1U);
}

// False does not tell an empty block from a missing one; both leave the caller's string as it was.
TEST_F(MemDataBlockTest, ReadAllOfAnEmptyOrMissingBlockLeavesTheTextAlone)
{
    provider.setBlock("empty", new std::vector<std::uint8_t>);
    std::string out = "kept";
    EXPECT_FALSE(provider.readAll("empty", out));
    EXPECT_FALSE(provider.readAll("missing", out));
    EXPECT_EQ(out, "kept");
}

TEST_F(MemDataBlockTest, ReadingStopsAtTheEndAndSeekingAllowsTheSizeItself)
{
    provider.setBlock("b", bytes("abc"));
    std::unique_ptr<DataBlock> block(provider.open("b"));
    auto& memory = dynamic_cast<MemDataBlock&>(*block);
    char destination[10] = {};
    // Nothing has been read yet, so this failure comes from the zero length and not from the
    // position.
    expectFailure([&] { memory.read(destination, 0); }, "End of block");
    EXPECT_EQ(memory.read(destination, 10), 3U);
    EXPECT_EQ(std::string(destination, 3), "abc");
    expectFailure([&] { memory.read(destination, 1); }, "End of block");
    memory.seek(3);
    expectFailure([&] { memory.seek(4); }, "End of block");
    memory.seek(1);
    EXPECT_EQ(memory.read(destination, 1), 1U);
    EXPECT_EQ(destination[0], 'b');
}

// Reading does not move the place where writes land: after reading ab, ef still goes behind d, and
// the next read continues at c.
TEST_F(MemDataBlockTest, WritingAppendsWhereverReadingStopped)
{
    std::unique_ptr<DataBlock> block(provider.create("w"));
    block->write("abcd", 4);
    auto& memory = dynamic_cast<MemDataBlock&>(*block);
    memory.seek(0);
    char destination[2];
    EXPECT_EQ(memory.read(destination, 2), 2U);
    block->write("ef", 2);
    EXPECT_EQ(block->size(), 6U);
    EXPECT_EQ(readRest(*block), "cdef");
}

// Order follows byte values, so B (0x42) comes before a (0x61).
TEST_F(MemDataBlockTest, ListingHoldsEveryNameInByteOrder)
{
    provider.setBlock("b", bytes(""));
    provider.setBlock("a", bytes(""));
    provider.setBlock("B", bytes(""));
    std::unique_ptr<DataBlock> listing(provider.open("*"));
    EXPECT_EQ(readRest(*listing), "B\na\nb\n");
    listing.reset();
    EXPECT_TRUE(listener.calls.empty()) << "a listing is read-only";
}

TEST_F(MemDataBlockTest, OperationsAnswerAndNotifyAsTheStoreChanges)
{
    provider.setBlock("a", bytes("1"));
    provider.setBlock("b", bytes("2"));
    struct Step
    {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> heard;
        const char* listingAfter;
    };
    // The steps share one provider, and each starts from the state the previous one left: the
    // third frees the name a, which makes it unknown to the fourth. Blocks from create are deleted
    // at once, so they are closed before the listener is checked.
    const std::vector<Step> steps = {
        { "rename onto an existing name", [&] { provider.rename("a", "b"); }, {}, "a\nb\n" },
        { "rename an unknown name", [&] { provider.rename("x", "y"); }, {}, "a\nb\n" },
        { "rename onto a free name", [&] { provider.rename("a", "c"); }, { "renamed a c" }, "b\nc\n" },
        { "remove an unknown name", [&] { provider.remove("a"); }, {}, "b\nc\n" },
        { "remove", [&] { provider.remove("b"); }, { "removed b" }, "c\n" },
        { "create a new name", [&] { delete provider.create("d"); }, { "changed d" }, "c\nd\n" },
        { "create over a name", [&] { delete provider.create("c"); }, { "changed c" }, "c\nd\n" },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        listener.calls.clear();
        step.run();
        EXPECT_EQ(listener.calls, step.heard);
        std::unique_ptr<DataBlock> listing(provider.listing());
        EXPECT_EQ(readRest(*listing), step.listingAfter);
    }
    std::unique_ptr<DataBlock> recreated(provider.open("c"));
    EXPECT_EQ(recreated->size(), 0U) << "creating over a name empties it";
}

// While locked, create and open answer null, writeAll answers false, and remove and rename leave
// the store as it was.
TEST_F(MemDataBlockTest, LockedProviderHandsOutNothingButStillAnswersQuestions)
{
    provider.setBlock("a", bytes("1"));
    ASSERT_TRUE(provider.lock());
    EXPECT_FALSE(provider.lock());
    EXPECT_EQ(provider.create("x"), nullptr);
    EXPECT_EQ(provider.open("a"), nullptr);
    EXPECT_EQ(provider.open("*"), nullptr);
    provider.remove("a");
    provider.rename("a", "z");
    EXPECT_TRUE(provider.exists("a"));
    EXPECT_FALSE(provider.exists("z"));
    EXPECT_FALSE(provider.writeAll("x", "1"));
    EXPECT_TRUE(listener.calls.empty());
    provider.unlock();
    // One unlock is enough, because the second lock call was refused rather than counted.
    std::unique_ptr<DataBlock> created(provider.create("x"));
    EXPECT_NE(created, nullptr);
}

// An empty name gives null but an unknown one makes open throw, so callers must handle both.
TEST_F(MemDataBlockTest, EmptyAndUnknownNames)
{
    EXPECT_EQ(provider.create(""), nullptr);
    EXPECT_EQ(provider.open(""), nullptr);
    expectFailure([&] { provider.open("missing"); }, "Resource not found");
}

TEST_F(MemDataBlockTest, ListenersAreHeldOnceAndTheLastAddedHearsLast)
{
    RecordingBlockListener second;
    provider.addListener(&second);
    // The fixture's listener was first in line. Adding it again moves it behind second without a
    // duplicate; had it kept its place, the order would be first, second.
    provider.addListener(&listener);
    provider.addListener(&listener);
    std::vector<std::string> order;
    listener.onCall = [&] { order.push_back("first"); };
    second.onCall = [&] { order.push_back("second"); };
    provider.notifyBlocksChanged();
    EXPECT_EQ(order, (std::vector<std::string> { "second", "first" }));
    provider.removeListener(&listener);
    provider.notifyBlockRemoved("r");
    EXPECT_EQ(listener.calls, (std::vector<std::string> { "blocks changed" }));
    EXPECT_EQ(second.calls, (std::vector<std::string> { "blocks changed", "removed r" }));
}

TEST_F(MemDataBlockTest, OpenBlocksOutliveRemovalRenamingReplacementAndNewListings)
{
    provider.setBlock("a", bytes("one"));
    provider.setBlock("b", bytes("two"));
    provider.setBlock("c", bytes("three"));
    std::unique_ptr<DataBlock> removed(provider.open("a"));
    std::unique_ptr<DataBlock> renamed(provider.open("b"));
    std::unique_ptr<DataBlock> replaced(provider.open("c"));
    std::unique_ptr<DataBlock> firstListing(provider.open("*"));
    provider.remove("a");
    provider.rename("b", "d");
    provider.setBlock("c", bytes("new"));
    // Making a new listing must not disturb the open one, which keeps the names as they were when
    // it was opened.
    delete provider.listing();
    EXPECT_EQ(readRest(*removed), "one");
    EXPECT_EQ(readRest(*renamed), "two");
    EXPECT_EQ(readRest(*replaced), "three");
    EXPECT_EQ(readRest(*firstListing), "a\nb\nc\n");
    std::string out;
    EXPECT_TRUE(provider.readAll("c", out));
    EXPECT_EQ(out, "new");
}

TEST_F(MemDataBlockTest, ReaderOfANameCreatedAgainKeepsTheOldBytes)
{
    provider.setBlock("a", bytes("old"));
    std::unique_ptr<DataBlock> reader(provider.open("a"));
    char first;
    reader->read(&first, 1);
    ASSERT_TRUE(provider.writeAll("a", "n"));
    // One byte was consumed before the rewrite, so the reader goes on at l in the old three bytes.
    EXPECT_EQ(readRest(*reader), "ld");
}

// The providers are local objects, so the registry must not delete them. Removing a name that is
// already gone is accepted.
TEST(DataBlockProviderRegistryTest, NamesProvidersOnceAndOwnsNone)
{
    DataBlockProviderRegistry registry;
    MemDataBlockProvider first;
    MemDataBlockProvider second;
    registry.addProvider("mem", &first);
    expectFailure([&] { registry.addProvider("mem", &second); }, "Provider already exists");
    EXPECT_EQ(registry.getProvider("mem"), &first);
    EXPECT_TRUE(registry.hasProvider("mem"));
    registry.removeProvider("mem");
    registry.removeProvider("mem");
    EXPECT_FALSE(registry.hasProvider("mem"));
    expectFailure([&] { registry.getProvider("mem"); }, "Data provider does not exist : mem");
}

} // namespace
