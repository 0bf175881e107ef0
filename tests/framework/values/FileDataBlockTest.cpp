/*
 * Exercises a block provider that keeps each block as a file in one directory. The tests act
 * through the provider, then look at the disk directly and at the calls the listener recorded, so
 * that files, return values and reports are checked independently. They cover which names are
 * accepted, when written data becomes visible, and what happens to blocks that are open while
 * their files change.
 */
#include "RecordingBlockListener.h"

#include "values/FileDataBlockProvider.h"
#include "values/TQ2Exception.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace TQ2;
namespace fs = std::filesystem;

namespace {

// The provider's directory lies one level down, so a name that escapes it
// would show up beside it.
class FileDataBlockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/framework-blocks-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        outer = pattern;
        directory = outer / "blocks";
        fs::create_directory(directory);
        provider = std::make_unique<FileDataBlockProvider>(directory.string());
        provider->addListener(&listener);
    }
    // Removing the outer directory takes the block directory and any file that landed beside it.
    void TearDown() override { fs::remove_all(outer); }

    // Reads past the provider, straight from the disk. A missing file gives an empty string, so an
    // empty result does not prove that the file exists.
    std::string contents(const std::string& name) const
    {
        std::ifstream in(directory / name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // Lists one level only and includes directories, which is why blocks itself appears among the
    // names in outer.
    std::set<std::string> filesIn(const fs::path& folder) const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path outer;
    fs::path directory;
    std::unique_ptr<FileDataBlockProvider> provider;
    RecordingBlockListener listener;
};

// An empty directory adds no separator, and a slash or backslash already at the end is kept and
// not doubled.
TEST(FileDataBlockPathTest, JoinsDirectoryAndNameWithOneSeparator)
{
    const struct
    {
        const char* directory;
        const char* path;
    } cases[] = {
        { "", "x" },
        { "dir", "dir/x" },
        { "dir/", "dir/x" },
        { "dir\\", "dir\\x" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileDataBlockProvider(c.directory).pathOf("x"), c.path) << c.directory;
}

TEST_F(FileDataBlockTest, BlocksAreFilesInTheDirectory)
{
    ASSERT_TRUE(provider->writeAll("a", "xyz"));
    EXPECT_EQ(contents("a"), "xyz");
    EXPECT_TRUE(provider->exists("a"));
    std::string out;
    EXPECT_TRUE(provider->readAll("a", out));
    EXPECT_EQ(out, "xyz");

    provider->rename("a", "b");
    EXPECT_FALSE(provider->exists("a"));
    EXPECT_EQ(contents("b"), "xyz");
    provider->remove("b");
    EXPECT_FALSE(provider->exists("b"));
    // Writing, renaming and removing are reported in call order; reading and asking whether a
    // block exists are not.
    EXPECT_EQ(listener.calls, (std::vector<std::string> { "changed a", "renamed a b", "removed b" }));
    EXPECT_TRUE(filesIn(directory).empty()) << "no temporary file is left behind";
}

// The listener hears of the request, not of its success: no file named missing is ever created
// here.
TEST_F(FileDataBlockTest, FailedRemovalAndRenamingAreStillReported)
{
    provider->remove("missing");
    provider->rename("missing", "other");
    EXPECT_EQ(listener.calls, (std::vector<std::string> { "removed missing", "renamed missing other" }));
}

// Opening succeeds with a block of size 0, and the failure only shows on reading. readAll returns
// false and leaves the caller's string as it was.
TEST_F(FileDataBlockTest, MissingFileOpensAsAnEmptyBlockThatCannotBeRead)
{
    std::unique_ptr<DataBlock> block(provider->open("missing"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->size(), 0U);
    char byte;
    EXPECT_THROW(block->read(&byte, 1), TQ2Exception);
    std::string out = "kept";
    EXPECT_FALSE(provider->readAll("missing", out));
    EXPECT_EQ(out, "kept");
}

TEST_F(FileDataBlockTest, ReadingStopsQuietlyAtTheEndAndSizeStaysRight)
{
    ASSERT_TRUE(provider->writeAll("a", "abc"));
    std::unique_ptr<DataBlock> block(provider->open("a"));
    char buffer[8];
    EXPECT_EQ(block->read(buffer, 2), 2U);
    EXPECT_EQ(block->size(), 3U);
    // Of three bytes two are already read, so a request for eight returns the one left. At the end
    // a read returns 0 instead of throwing, and size keeps giving the full length.
    EXPECT_EQ(block->read(buffer, 8), 1U);
    EXPECT_EQ(buffer[0], 'c');
    EXPECT_EQ(block->read(buffer, 8), 0U);
    EXPECT_EQ(block->size(), 3U);
}

TEST_F(FileDataBlockTest, StarListsNothingOnCreateAndNamesAFileOnOpen)
{
    std::unique_ptr<DataBlock> listing(provider->create("*"));
    ASSERT_NE(listing, nullptr);
    EXPECT_EQ(listing->size(), 0U);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // readAll opens the file.
    std::ofstream(directory / "*") << "star";
    std::string out;
    EXPECT_TRUE(provider->readAll("*", out));
    EXPECT_EQ(out, "star");
}

TEST_F(FileDataBlockTest, NamesThatCouldLeaveTheDirectoryAreRefused)
{
    // Bait outside the directory: an accepted ../x would read, overwrite, rename or remove this
    // file.
    std::ofstream(outer / "x") << "outside";
    std::ofstream(directory / "inside") << "inside";
    // The explicit length keeps the null inside the name; without it the string would be just a,
    // which is allowed. The 256-character name is one over the limit.
    const std::vector<std::string> refused = {
        "",
        ".",
        "..",
        "../x",
        "/etc/x",
        "sub/x",
        "..\\x",
        "a\nb",
        std::string("a\0b", 3),
        "tab\t",
        "del\x7f",
        std::string(256, 'n'),
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(provider->create(name), nullptr);
        EXPECT_EQ(provider->open(name), nullptr);
        EXPECT_FALSE(provider->exists(name));
        EXPECT_FALSE(provider->writeAll(name, "bytes"));
        provider->remove(name);
        // A refused name is tried both as source and as target, with the existing file inside at
        // the other end, so either rename going through would show in the checks below.
        provider->rename(name, "inside");
        provider->rename("inside", name);
    }
    // A refused name is not reported at all, unlike a failed removal under an acceptable name.
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(filesIn(outer), (std::set<std::string> { "blocks", "x" }));
    EXPECT_EQ(filesIn(directory), (std::set<std::string> { "inside" }));
    EXPECT_EQ(contents("inside"), "inside");
    // Comes after the directory checks because it adds a file.
    EXPECT_TRUE(provider->writeAll(std::string(255, 'n'), "longest")) << "255 bytes are allowed";
}

TEST_F(FileDataBlockTest, LockedProviderTouchesNoFile)
{
    ASSERT_TRUE(provider->writeAll("a", "1"));
    // Drops the report of the setup write, so anything recorded later comes from the locked
    // provider.
    listener.calls.clear();
    provider->lock();
    EXPECT_EQ(provider->create("b"), nullptr);
    EXPECT_EQ(provider->open("a"), nullptr);
    provider->remove("a");
    provider->rename("a", "c");
    // exists still answers while locked, which also shows that neither the removal nor the rename
    // took effect.
    EXPECT_TRUE(provider->exists("a"));
    EXPECT_TRUE(listener.calls.empty());
}

// Data written to a created block reaches its file only when the block is destroyed. Not even
// flush publishes it, so readers see old until reset, and then ne and w joined as new.
TEST_F(FileDataBlockTest, HalfWrittenBlockLeavesTheOldFileUntilDeleted)
{
    ASSERT_TRUE(provider->writeAll("a", "old"));
    std::unique_ptr<DataBlock> block(provider->create("a"));
    block->write("ne", 2);
    block->flush();
    EXPECT_EQ(contents("a"), "old");
    std::string out;
    EXPECT_TRUE(provider->readAll("a", out));
    EXPECT_EQ(out, "old");
    block->write("w", 1);
    block.reset();
    EXPECT_EQ(contents("a"), "new");
    EXPECT_EQ(filesIn(directory), (std::set<std::string> { "a" }));
}

// Each open block keeps giving the bytes its file had when opened, though the name is then
// removed, renamed or rewritten.
TEST_F(FileDataBlockTest, OpenBlocksSurviveRemovalRenamingAndRewriting)
{
    ASSERT_TRUE(provider->writeAll("a", "one"));
    ASSERT_TRUE(provider->writeAll("b", "two"));
    ASSERT_TRUE(provider->writeAll("c", "three"));
    std::unique_ptr<DataBlock> removed(provider->open("a"));
    std::unique_ptr<DataBlock> renamed(provider->open("b"));
    std::unique_ptr<DataBlock> rewritten(provider->open("c"));
    std::unique_ptr<DataBlock> listing(provider->listing());
    provider->remove("a");
    provider->rename("b", "d");
    ASSERT_TRUE(provider->writeAll("c", "new"));
    // The caller owns a listing and has to delete it. Deleting this second one must leave the
    // first usable.
    delete provider->listing();
    char buffer[8];
    // The read runs while the arguments are evaluated, so buffer is filled before the string is
    // built from it.
    EXPECT_EQ(std::string(buffer, removed->read(buffer, 8)), "one");
    EXPECT_EQ(std::string(buffer, renamed->read(buffer, 8)), "two");
    EXPECT_EQ(std::string(buffer, rewritten->read(buffer, 8)), "three");
    EXPECT_EQ(listing->size(), 0U);
}

TEST_F(FileDataBlockTest, BlockInAMissingDirectoryWritesNothing)
{
    FileDataBlockProvider nowhere((outer / "missing").string());
    nowhere.addListener(&listener);
    // True does not mean stored here: the change is reported too, yet no file appears and the
    // directory is not created.
    EXPECT_TRUE(nowhere.writeAll("a", "lost"));
    EXPECT_FALSE(nowhere.exists("a"));
    EXPECT_EQ(listener.calls, (std::vector<std::string> { "changed a" }));
    EXPECT_EQ(filesIn(outer), (std::set<std::string> { "blocks" }));
}

} // namespace
