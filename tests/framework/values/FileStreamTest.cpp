/*
 * Checks streams over files, from header bytes to failure reports, and a stream that prints values
 * as text. Output files are written through the stream and inspected as raw bytes, while input
 * files are often made by hand to control their headers. Open and close failures are partly
 * reported on standard output, so those tests capture it around the failing call.
 */
#include "values/Exceptions.h"
#include "values/VexFileInputStream.h"
#include "values/VexFileOutputStream.h"
#include "values/VexlinkOutputStream.h"

#include "CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace TQ2;
namespace fs = std::filesystem;

namespace {

class FileStreamTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/framework-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory = pattern;
    }
    void TearDown() override { fs::remove_all(directory); }

    std::string path(const char* name) const { return (directory / name).string(); }

    // Gives an empty string for a file that cannot be opened, so callers compare with contents
    // that are not empty.
    std::string contents(const std::string& file) const
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // Takes a std::string so that null bytes inside the data are written too.
    void writeRaw(const std::string& file, const std::string& bytes) const
    {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }

    fs::path directory;
};

// Builds the smallest header: a leading 1, a count of one property, then key 0 with the version as
// its value, each in four bytes with the high byte first. The length of 15 keeps the nulls, and
// the version supplies the last byte, so it must fit in one.
std::string header(int version)
{
    return std::string("\0\0\0\1\0\0\0\1\0\0\0\0\0\0\0", 15) + static_cast<char>(version);
}

} // namespace

TEST_F(FileStreamTest, WriteThenReadBack)
{
    VexStreamProperties properties;
    properties.set(1, 1);
    {
        VexFileOutputStream out(path("a.bin").c_str(), properties);
        out.writeString("ab");
        out.writeULong(7);
        out.close();
    }
    const std::string bytes = contents(path("a.bin"));
    // The header has two leading numbers and two pairs of key and value, 24 bytes in all. The
    // string takes eight more and the number four.
    EXPECT_EQ(bytes.size(), 24u + 8u + 4u);
    // Two properties are stored although one was set, because the stream adds key 0 with version
    // 11.
    EXPECT_EQ(bytes.substr(0, 24), std::string("\0\0\0\1\0\0\0\2\0\0\0\0\0\0\0\x0B\0\0\0\1\0\0\0\1", 24));

    VexFileInputStream in(path("a.bin").c_str());
    EXPECT_EQ(in.getProperty(1), 1);
    EXPECT_EQ(in.getProperty(0), 11);
    // A key that the file does not hold reads as -1.
    EXPECT_EQ(in.getProperty(5), -1);
    VexString text;
    in.readString(text);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(in.readULong(), 7u);
    // All the data has been read, so one more byte throws; the line after shows that an input
    // stream refuses writes.
    EXPECT_THROW(in.readUByte(), VexStreamReadException);
    EXPECT_THROW(in.writeUByte(1), VexStreamWriteException);
}

// The new contents replace the old file only when the stream is closed, here by its destructor at
// the end of the block. A flush is not enough.
TEST_F(FileStreamTest, OldFileStaysWholeUntilClose)
{
    writeRaw(path("system.bin"), "old contents");
    {
        VexFileOutputStream out(path("system.bin").c_str(), VexStreamProperties());
        out.writeULong(1);
        out.flush();
        EXPECT_EQ(contents(path("system.bin")), "old contents");
        EXPECT_THROW(out.readUByte(), VexStreamReadException);
    }
    // Sixteen bytes of header with the version as its only property, and four for the number.
    EXPECT_EQ(contents(path("system.bin")).size(), 20u);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(directory)) {
        (void)entry;
        ++files;
    }
    // One file left means that nothing used during writing stays behind.
    EXPECT_EQ(files, 1);
}

TEST_F(FileStreamTest, OpenFailuresPrintAndThrow)
{
    const std::string missing = path("missing.bin");
    testing::internal::CaptureStdout();
    try {
        VexFileInputStream in(missing.c_str());
        ADD_FAILURE() << "opened";
    } catch (const VexStreamReadException& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
    const std::string printed = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the start, so this compares the prefix
    // and leaves the rest of the line open.
    EXPECT_EQ(printed.rfind("Can't open file for input " + missing + " ", 0), 0u) << printed;

    const std::string noFolder = path("no/such/folder.bin");
    testing::internal::CaptureStdout();
    try {
        VexFileOutputStream out(noFolder.c_str(), VexStreamProperties());
        ADD_FAILURE() << "opened";
    } catch (const VexStreamWriteException& e) {
        EXPECT_STREQ(e.what(), "Stream write error");
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Can't open file for output " + noFolder + " ", 0), 0u);
}

TEST_F(FileStreamTest, BadHeaders)
{
    // One above the version 11 that the output stream writes.
    writeRaw(path("v12.bin"), header(12));
    try {
        VexFileInputStream in(path("v12.bin").c_str());
        ADD_FAILURE() << "accepted";
    } catch (const TQ2Exception& e) {
        EXPECT_STREQ(e.what(), "Incompatible stream version");
    }
    // A file that ends inside the header is a read error, not a version error.
    writeRaw(path("short.bin"), std::string("\0\0\0", 3));
    try {
        VexFileInputStream in(path("short.bin").c_str());
        ADD_FAILURE() << "accepted";
    } catch (const TQ2Exception& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
    // An older version is accepted, and the data starts right after its 16-byte header.
    writeRaw(path("v3.bin"), header(3) + "\x2A");
    VexFileInputStream in(path("v3.bin").c_str());
    EXPECT_EQ(in.getProperty(0), 3);
    EXPECT_EQ(in.readUByte(), 0x2A);
}

TEST_F(FileStreamTest, FailedRenamePrintsLikeAFailedClose)
{
    // A directory that is not empty cannot be replaced by renaming a file onto it, so opening the
    // stream succeeds and only close fails. That failure is printed, not thrown, but later writes
    // throw.
    fs::create_directory(path("target"));
    fs::create_directory(path("target/occupied"));
    VexFileOutputStream out(path("target").c_str(), VexStreamProperties());
    testing::internal::CaptureStdout();
    out.close();
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Can't close file ", 0), 0u);
    EXPECT_TRUE(fs::is_directory(path("target/occupied")));
    EXPECT_THROW(out.writeUByte(1), VexStreamWriteException);
}

TEST(PrintingStream, OneLinePerValue)
{
    std::ostringstream out;
    VexlinkOutputStream stream(out);
    stream.writeUByte(200);
    stream.writeByte(-1);
    stream.writeWord(-2);
    stream.writeUWord(65535);
    stream.writeLong(-3);
    stream.writeULong(4000000000u);
    stream.writeLong64(-4);
    stream.writeULong64(18446744073709551615ull);
    stream.writeFloat32(1.5f);
    stream.writeFloat64(0.1234567);
    stream.writeString("abc");
    stream.writeBlock(VexBlock("12345"));
    stream.writeBigBlock(VexBigBlock(reinterpret_cast<const unsigned char*>("abc"), 3));
    // Bytes print as numbers, not characters, and 0.1234567 is rounded to six significant digits.
    // A block shows only its size, and a big block only its length as a VexULong line.
    EXPECT_EQ(out.str(),
        "VexUByte 200\nVexByte -1\nVexWord -2\nVexUWord 65535\nVexLong -3\nVexULong 4000000000\nVexLong64 -4\n"
        "VexULong64 18446744073709551615\nVexFloat32 1.5\nVexFloat64 0.123457\nVexString abc\nVexBlock 5bytes\n"
        "VexULong 3\n");
    // The count matches the big block's three raw bytes, not the printed text or the sizes of the
    // other values.
    EXPECT_EQ(stream.bytesWritten(), 3u);
}

TEST(PrintingStream, NumbersIgnoreTheLocale)
{
    // Has to precede the string stream, because a stream takes the global locale when it is
    // constructed. Under a comma locale 1.5 could print as 1,5 and 1234567 with group separators.
    QUILLON_USE_COMMA_DECIMAL_LOCALE();
    std::ostringstream out;
    VexlinkOutputStream stream(out);
    stream.writeFloat64(1.5);
    stream.writeULong(1234567);
    EXPECT_EQ(out.str(), "VexFloat64 1.5\nVexULong 1234567\n");
}
