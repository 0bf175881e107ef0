/*
 * Fixes the byte format of the value streams and their behaviour at the edges. Values are written
 * to a memory stream and compared as hex text, then read back. Other tests cover string encodings,
 * length limits, short reads and the property header that can precede the data. The same fields
 * are also coded through VexStreamFields on two kinds of stream, which must give the same bytes
 * and counts as the stream's own operators. Read position and byte count are checked together
 * after failures, since callers can see both.
 */
#include "values/GlobalAddress.h"
#include "values/IdOrName.h"
#include "values/StreamOperators.h"
#include "values/VexMemoryPropertyStream.h"
#include "values/VexMemoryStream.h"
#include "values/VexStreamFields.h"
#include "values/VexValue.h"

#include "ByteStream.h"
#include "HexBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

using namespace TQ2;
using FrameworkTest::ByteStream;
using FrameworkTest::hexBytes;

namespace {

// A memory stream in a chosen string encoding, without a header.
class EncodedStream : public VexMemoryStream
{
public:
    explicit EncodedStream(int encoding)
        : m_encoding(encoding)
    { }
    // String coding asks the stream for property 1, so changing this answer is enough to switch
    // the encoding; other keys keep the base stream's values.
    int getProperty(int key) override { return key == 1 ? m_encoding : VexMemoryStream::getProperty(key); }

private:
    int m_encoding;
};

// Takes ints so that tables can list values such as 0xFF, and characters, without a cast on each
// one.
void fill(VexMemoryStream& stream, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        stream.writeUByte(static_cast<unsigned char>(b));
}

// A read that must fail short: the error's offset, and where it leaves the
// stream's position and count.
void expectShortRead(
    const VexMemoryStream& stream, const std::function<void()>& read, const char* message, unsigned position)
{
    // Catches nothing but the stream's read error, so an allocation failure or another exception
    // type fails the test as well.
    try {
        read();
        ADD_FAILURE() << "no failure";
    } catch (const VexStreamReadException& e) {
        EXPECT_STREQ(e.what(), message);
    }
    // A failed read still moves the stream: it may consume what was left, and both figures must
    // agree on where it stopped.
    EXPECT_EQ(stream.readPosition(), position);
    EXPECT_EQ(stream.bytesRead(), position);
}

} // namespace

TEST(Stream, GoldenBytesPerEncoding)
{
    // Numbers go out high byte first, negatives in two's complement. A block has a two-byte count
    // and a big block a four-byte one, so the two are not interchangeable on the wire.
    const struct
    {
        const char* what;
        std::function<void(VexStream&)> write;
        const char* expected;
    } rows[] = {
        { "Long 1", [](VexStream& s) { s.writeLong(1); }, "00 00 00 01" },
        { "Word -2", [](VexStream& s) { s.writeWord(-2); }, "FF FE" },
        { "Byte -1", [](VexStream& s) { s.writeByte(-1); }, "FF" },
        { "Float32 1", [](VexStream& s) { s.writeFloat32(1.0f); }, "3F 80 00 00" },
        { "Float64 1", [](VexStream& s) { s.writeFloat64(1.0); }, "3F F0 00 00 00 00 00 00" },
        { "Long64 -2", [](VexStream& s) { s.writeLong64(-2); }, "FF FF FF FF FF FF FF FE" },
        { "ULong64", [](VexStream& s) { s.writeULong64(0x0102030405060708ull); }, "01 02 03 04 05 06 07 08" },
        { "empty block", [](VexStream& s) { s.writeBlock(VexBlock()); }, "00 00" },
        { "big block",
            [](VexStream& s) { s.writeBigBlock(VexBigBlock(reinterpret_cast<const unsigned char*>("abc"), 3)); },
            "00 00 00 03 61 62 63" },
        { "bool vector",
            [](VexStream& s) {
                s << std::vector<bool> { true, false };
            },
            "00 00 00 02 01 00" },
        { "units", [](VexStream& s) { s << VexUnits(1.0); }, "3F F0 00 00 00 00 00 00" },
        { "error", [](VexStream& s) { s << VexError(258); }, "00 00 01 02" },
        { "type code", [](VexStream& s) { s << VexValueType::Percent; }, "7E" },
        { "string map",
            [](VexStream& s) {
                // Entries follow the map's key order, so a is written before b although b is
                // listed first. Each has a four-byte key length, the key and a two-byte value.
                s << std::map<VexString, unsigned short> { { "b", 2 }, { "a", 1 } };
            },
            "00 00 00 02 00 00 00 01 61 00 01 00 00 00 01 62 00 02" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        VexMemoryStream stream;
        row.write(stream);
        EXPECT_EQ(hexBytes(stream), row.expected);
    }
}

TEST(Stream, StringEncodings)
{
    // Encodings 0 and 2 write a four-byte count and the UTF-8 bytes. Encoding 1 writes UTF-16 with
    // a two-byte count of bytes that includes the terminator: abc is four units, so the count is
    // 8. Encoding 3 writes nothing, and reading leaves the target alone.
    const struct
    {
        int encoding;
        const char* text;
        const char* expected;
    } rows[] = {
        { 0, "abc", "00 00 00 03 61 62 63" },
        { 1, "abc", "00 08 00 61 00 62 00 63 00 00" },
        { 2, "abc", "00 00 00 03 61 62 63" },
        { 3, "abc", "" },
        { 0, "", "00 00 00 00" },
        { 1, "", "00 02 00 00" },
        { 0, "\xC3\xA9", "00 00 00 02 C3 A9" },
        { 1, "\xC3\xA9", "00 04 00 E9 00 00" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.encoding << " " << row.text);
        EncodedStream stream(row.encoding);
        stream.writeString(row.text);
        EXPECT_EQ(hexBytes(stream), row.expected);
        VexString back("unchanged");
        stream.readString(back);
        EXPECT_EQ(back, row.encoding == 3 ? "unchanged" : row.text);
    }

    // The count of 4 covers one letter and the terminator, but the last unit is 0x0001 where zero
    // is required. The read must fail before it changes the target.
    EncodedStream bad(1);
    for (int b : { 0x00, 0x04, 0x00, 0x41, 0x00, 0x01 })
        bad.writeUByte(static_cast<unsigned char>(b));
    VexString target("kept");
    try {
        bad.readString(target);
        FAIL() << "missing terminator accepted";
    } catch (const VexStreamReadException& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
    EXPECT_EQ(target, "kept");
}

// Both limits come from a two-byte count. A block of 65536 bytes would be counted as 0. For wide
// text the terminator takes part: 32767 letters make 32768 units or 65536 bytes, while 32766
// letters make 65534 bytes and fit.
TEST(Stream, WritesThatWouldWrapTheirLengthAreRefused)
{
    VexMemoryStream stream;
    VexBlock big;
    big.bytes.assign(65536, 1);
    EXPECT_THROW(stream.writeBlock(big), VexStreamWriteException);
    big.bytes.resize(65535);
    EXPECT_NO_THROW(stream.writeBlock(big));

    EncodedStream wide(1);
    EXPECT_THROW(wide.writeString(VexString(std::string(32767, 'a'))), VexStreamWriteException);
    // The refusal comes before the first byte, so no count without its text is left in the stream.
    EXPECT_EQ(wide.size(), 0u);
    EXPECT_NO_THROW(wide.writeString(VexString(std::string(32766, 'a'))));
}

TEST(Stream, ContainersAndMapsRoundTrip)
{
    VexMemoryStream stream;
    const std::vector<VexString> strings { "a", "bc" };
    const std::list<VexString> stringList { "x" };
    const std::vector<short> shorts { -1, 2 };
    const std::map<IdOrName, VexValue> settings { { IdOrName(3), VexValue(1.5) },
        { IdOrName(VexString("Gain")), VexValue(VexString("g")) } };
    const std::map<int, int> properties { { 0, 11 }, { 1, 2 } };
    stream << strings << stringList << shorts << settings << properties;

    // Starts with an old element, as does properties2 below, to show that reading replaces the
    // contents instead of adding to them.
    std::vector<VexString> strings2 { "old" };
    std::list<VexString> stringList2;
    std::vector<short> shorts2;
    std::map<IdOrName, VexValue> settings2;
    std::map<int, int> properties2 { { 5, 5 } };
    stream >> strings2 >> stringList2 >> shorts2 >> settings2 >> properties2;
    EXPECT_EQ(strings2, strings);
    EXPECT_EQ(stringList2, stringList);
    EXPECT_EQ(shorts2, shorts);
    ASSERT_EQ(settings2.size(), 2u);
    EXPECT_TRUE(settings2.at(IdOrName(3)) == VexValue(1.5));
    // Keys by name sort before keys by id, so Gain comes first although 3 was listed first.
    EXPECT_TRUE(settings2.begin()->first.isByName());
    EXPECT_EQ(properties2, properties);

    // A repeated key keeps the last value.
    VexMemoryStream repeated;
    // Written number by number, because a std::map cannot hold the same key twice: a count of 2,
    // then the pairs 1, 10 and 1, 20.
    repeated << 2 << 1 << 10 << 1 << 20;
    std::map<int, int> map;
    repeated >> map;
    EXPECT_EQ(map, (std::map<int, int> { { 1, 20 } }));
}

TEST(Stream, RandomValuesOfEveryTypeRoundTripAndBareStreamCountsThem)
{
    // The fixed seed makes a failing value come back on the next run.
    std::mt19937_64 random(99);
    std::vector<VexValue> values;
    for (int round = 0; round < 50; ++round) {
        const std::uint64_t r = random();
        double d;
        // Raw random bits, rather than random numbers, so that NaNs, infinities and very small
        // values can occur.
        std::uint64_t bits = random();
        std::memcpy(&d, &bits, 8);
        float f;
        const std::uint32_t fbits = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &fbits, 4);
        VexBlock block;
        for (unsigned i = 0; i < r % 40; ++i)
            block.bytes += static_cast<unsigned char>(random());
        std::string text;
        for (unsigned i = 0; i < r % 30; ++i)
            text += static_cast<char>('a' + random() % 26);
        // One value of each of sixteen types per round, 800 in all. Block and text lengths follow
        // r and can be 0, which brings in empty ones.
        values.insert(values.end(),
            { VexValue(static_cast<signed char>(r)), VexValue(static_cast<unsigned char>(r >> 8)),
                VexValue(static_cast<short>(r)), VexValue(static_cast<unsigned short>(r >> 3)),
                VexValue(static_cast<int>(r)), VexValue(static_cast<unsigned>(r >> 7)), VexValue(f), VexValue(d),
                VexValue(block), VexValue(VexString(text)), VexValue(static_cast<long long>(r)),
                VexValue(static_cast<unsigned long long>(r)),
                VexValue(VexBigBlock(block.bytes.data(), static_cast<unsigned>(block.bytes.size()))),
                VexValue(VexUnits(d)), VexValue(VexPercent(-d)), VexValue(VexError(static_cast<std::uint32_t>(r))) });
    }
    VexMemoryStream memory;
    // The base stream stores nothing and just counts, so it can tell the encoded size in advance;
    // that holds only if its count agrees with the memory stream's size.
    VexStream counter;
    memory << values;
    counter << values;
    EXPECT_EQ(counter.bytesWritten(), memory.size());
    EXPECT_EQ(memory.bytesWritten(), memory.size());

    std::vector<VexValue> back;
    memory >> back;
    // Stops here on a mismatch, since the loop below indexes both vectors with the same i.
    ASSERT_EQ(back.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].getType(), values[i].getType());
        // NaN payloads travel bit for bit; compare them through their stream bytes.
        VexMemoryStream a, b;
        a << values[i];
        b << back[i];
        EXPECT_EQ(hexBytes(a), hexBytes(b));
    }
}

TEST(Stream, ShortReadTable)
{
    // A fixed-width read that runs short uses up the remaining bytes and reports the end as its
    // offset: a four-byte number from three bytes stops at 3. Counted values have read their count
    // before they fail, so their offsets include it.
    const struct
    {
        const char* what;
        std::initializer_list<int> bytes;
        std::function<void(VexMemoryStream&)> operation;
        const char* message;
        unsigned position;
    } rows[] = {
        { "byte from empty", {}, [](VexMemoryStream& s) { s.readUByte(); }, "Stream read error at offset 0", 0 },
        { "long from three", { 1, 2, 3 }, [](VexMemoryStream& s) { s.readULong(); }, "Stream read error at offset 3",
            3 },
        { "read 5 from three", { 1, 2, 3 },
            [](VexMemoryStream& s) {
                char buffer[5];
                s.read(buffer, 5);
            },
            "Stream read error at offset 3", 3 },
        { "long64 from four", { 1, 2, 3, 4 }, [](VexMemoryStream& s) { s.readLong64(); },
            "Stream read error at offset 4", 4 },
        { "huge string count with nothing behind", { 0xFF, 0xFF, 0xFF, 0xFF },
            [](VexMemoryStream& s) {
                // The count claims 4294967295 bytes with none behind it; the failure must be the
                // stream's own error, right after the count.
                VexString t;
                s.readString(t);
            },
            "Stream read error at offset 4", 4 },
        { "block longer than held", { 0x00, 0x05, 1, 2 },
            [](VexMemoryStream& s) {
                // Two bytes of count plus the two that were there give offset 4; the block asked
                // for five.
                VexBlock b;
                s.readBlock(b);
            },
            "Stream read error at offset 4", 4 },
        { "huge vector count", { 0xFF, 0xFF, 0xFF, 0xFF },
            [](VexMemoryStream& s) {
                // Here too the count must end in a read error at offset 4, not in an attempt to
                // hold that many doubles.
                std::vector<double> v;
                s >> v;
            },
            "Stream read error at offset 4", 4 },
        { "word after skip past the end", { 1, 2 },
            [](VexMemoryStream& s) {
                // The skip itself does not fail, even past the end. The next multi-byte read does,
                // and it sets the position back to the held size of 2.
                s.skip(10);
                s.readUWord();
            },
            "Stream read error at offset 2", 2 },
        { "read after skip past the end", { 1, 2 },
            [](VexMemoryStream& s) {
                s.skip(10);
                char buffer[3];
                s.read(buffer, 3);
            },
            "Stream read error at offset 2", 2 },
        { "long64 after skip past the end", { 1, 2 },
            [](VexMemoryStream& s) {
                s.skip(10);
                s.readULong64();
            },
            "Stream read error at offset 2", 2 },
        { "byte after skip past the end", { 1, 2 },
            [](VexMemoryStream& s) {
                // A single byte behaves differently from the wider reads above: the position stays
                // at 10, where the skip left it.
                s.skip(10);
                s.readUByte();
            },
            "Stream read error at offset 10", 10 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        VexMemoryStream stream;
        fill(stream, row.bytes);
        expectShortRead(
            stream, [&] { row.operation(stream); }, row.message, row.position);
    }

    // Nine letters are announced and one is present; the partial text must not reach the caller's
    // string.
    VexMemoryStream target;
    fill(target, { 0x00, 0x00, 0x00, 0x09, 'a' });
    VexString text("kept");
    EXPECT_THROW(target.readString(text), VexStreamReadException);
    EXPECT_EQ(text, "kept");

    VexMemoryStream empty;
    char buffer[1];
    // Asking for nothing succeeds even on an empty stream, unlike a block from MemDataBlock, where
    // a zero-length read reports the end.
    EXPECT_NO_THROW(empty.read(buffer, 0));
}

namespace {

// A field of every fixed width, a text and a compound value.
struct Fields
{
    // The integers are picked to expose a wrong width or sign: 200 does not fit a signed byte,
    // 60000 a signed word, -70000 sixteen bits, and -5000000000 thirty-two. The fractions are
    // exact in binary, so they come back unchanged.
    signed char byte = -2;
    unsigned char ubyte = 200;
    short word = -300;
    unsigned short uword = 60000;
    int long32 = -70000;
    unsigned ulong32 = 4000000000u;
    long long long64 = -5000000000LL;
    unsigned long long ulong64 = 18000000000000000000ULL;
    float float32 = 1.5f;
    double float64 = -2.25;
    VexString text = "field";
    VexUnits units = 3.5;

    // Must keep the same order as read, because the bytes carry no names or types to match fields
    // by.
    void write(VexStreamFields& f) const
    {
        f << byte << ubyte << word << uword << long32 << ulong32 << long64 << ulong64 << float32 << float64;
        f.writeString(text);
        f << units;
    }
    void read(VexStreamFields& f)
    {
        f >> byte >> ubyte >> word >> uword >> long32 >> ulong32 >> long64 >> ulong64 >> float32 >> float64;
        f.readString(text);
        f >> units;
    }
    // Through the stream's primitives, for comparison.
    std::string bytes() const
    {
        VexMemoryStream s;
        s << byte << ubyte << word << uword << long32 << ulong32 << long64 << ulong64 << float32 << float64 << text
          << units;
        return hexBytes(s);
    }
};

} // namespace

TEST(Stream, FieldsCodeAsThePrimitivesOnEveryStream)
{
    const Fields written;
    VexMemoryStream memory;
    ByteStream other;
    for (VexStream* stream : { static_cast<VexStream*>(&memory), static_cast<VexStream*>(&other) }) {
        VexStreamFields fields(*stream);
        written.write(fields);
        // The integers and floats take 42 bytes, the text 4 for its count and 5 for its letters,
        // the units 8: 59. The count is checked while fields is still alive, so the stream must
        // already know about the writes.
        EXPECT_EQ(stream->bytesWritten(), 59u);
    }
    EXPECT_EQ(hexBytes(memory), written.bytes());
    EXPECT_EQ(
        hexBytes(reinterpret_cast<const unsigned char*>(other.bytes.data()), other.bytes.size()), written.bytes());

    for (VexStream* stream : { static_cast<VexStream*>(&memory), static_cast<VexStream*>(&other) }) {
        Fields read;
        // A new Fields already holds the written values, so these are changed first; otherwise the
        // comparison could succeed without a read.
        read.byte = 0;
        read.text.clear();
        read.units = 0.0;
        VexStreamFields fields(*stream);
        read.read(fields);
        EXPECT_EQ(read.bytes(), written.bytes());
        EXPECT_EQ(stream->bytesRead(), 59u);
    }

    // Short reads end where the memory stream's own primitives end them.
    const struct
    {
        const char* what;
        std::initializer_list<int> bytes;
        // Applied to the stream before the VexStreamFields is built on it, so the fields start
        // from a position that may lie past the end.
        unsigned skipped;
        std::function<void(VexStreamFields&)> operation;
        const char* message;
        unsigned position;
    } rows[] = {
        { "byte from empty", {}, 0, [](VexStreamFields& f) { f.readUByte(); }, "Stream read error at offset 0", 0 },
        { "long from three", { 1, 2, 3 }, 0, [](VexStreamFields& f) { f.readULong(); }, "Stream read error at offset 3",
            3 },
        { "double from four", { 1, 2, 3, 4 }, 0,
            [](VexStreamFields& f) {
                double d;
                f >> d;
            },
            "Stream read error at offset 4", 4 },
        { "huge text count with nothing behind", { 0xFF, 0xFF, 0xFF, 0xFF }, 0,
            [](VexStreamFields& f) {
                VexString t;
                f.readString(t);
            },
            "Stream read error at offset 4", 4 },
        { "word after skip past the end", { 1, 2 }, 10, [](VexStreamFields& f) { f.readUWord(); },
            "Stream read error at offset 2", 2 },
        { "byte after skip past the end", { 1, 2 }, 10, [](VexStreamFields& f) { f.readUByte(); },
            "Stream read error at offset 10", 10 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        VexMemoryStream stream;
        fill(stream, row.bytes);
        stream.skip(row.skipped);
        VexStreamFields fields(stream);
        // The position is checked on the stream itself while fields still exists, so a failed read
        // must already have passed its position back.
        expectShortRead(
            stream, [&] { row.operation(fields); }, row.message, row.position);
    }

    // The same promise as for the stream's own readString: a short text leaves the target
    // unchanged.
    VexMemoryStream target;
    fill(target, { 0x00, 0x00, 0x00, 0x09, 'a' });
    VexString text("kept");
    VexStreamFields fields(target);
    EXPECT_THROW(fields.readString(text), VexStreamReadException);
    EXPECT_EQ(text, "kept");
}

TEST(Stream, MemoryStreamBasics)
{
    VexMemoryStream stream;
    stream.writeULong(42);
    EXPECT_EQ(hexBytes(stream), "00 00 00 2A");
    // Reading advances a position of its own and leaves the contents and the written count as they
    // are.
    EXPECT_EQ(stream.readULong(), 42u);
    EXPECT_EQ(stream.bytesWritten(), 4u);
    EXPECT_EQ(stream.bytesRead(), 4u);
    // Without this, readFrom would start after the four bytes just read and find nothing to copy.
    stream.rewind();
    VexMemoryStream copy;
    EXPECT_EQ(copy.readFrom(stream, 4), 4u);
    EXPECT_EQ(hexBytes(copy), "00 00 00 2A");
    VexMemoryStream sink;
    copy.writeTo(sink);
    EXPECT_EQ(hexBytes(sink), "00 00 00 2A");
    copy.clear();
    EXPECT_EQ(copy.size(), 0u);

    std::string line;
    VexMemoryStream text;
    fill(text, { 'a', 'b', '\n', 'c' });
    // The delimiter is included in the result, so three bytes are consumed and c is left.
    text.readUntil(line, '\n');
    EXPECT_EQ(line, "ab\n");
    // Key 0 is the stream version and key 1 the string encoding; a key the stream does not know
    // gives -1.
    EXPECT_EQ(text.getProperty(0), 11);
    EXPECT_EQ(text.getProperty(1), 0);
    EXPECT_EQ(text.getProperty(7), -1);
    // Returns the count before the change, here the three bytes of the line.
    EXPECT_EQ(text.setBytesRead(0), 3u);
}

// Starting at capacity 0 forces the buffer to be created and enlarged while writing, and writing
// out an empty stream must add nothing.
TEST(Stream, MemoryStreamGrowsFromNoBufferAndKeepsEveryByte)
{
    VexMemoryStream stream(0);
    VexMemoryStream sink(0);
    stream.writeTo(sink);
    EXPECT_EQ(sink.size(), 0u);
    // Up to 255 the factor 257 repeats i in both bytes, and from 256 on the cast wraps (256 gives
    // 0x0100). A byte lost or shifted when the buffer grows would therefore spoil the words after
    // it.
    for (unsigned i = 0; i < 300; ++i)
        stream.writeUWord(static_cast<unsigned short>(i * 257));
    ASSERT_EQ(stream.size(), 600u);
    EXPECT_EQ(stream.bytesWritten(), 600u);
    // Counted instead of checked one by one, so a fault gives one message, not up to 300.
    unsigned mismatches = 0;
    for (unsigned i = 0; i < 300; ++i)
        mismatches += stream.readUWord() != static_cast<unsigned short>(i * 257) ? 1 : 0;
    EXPECT_EQ(mismatches, 0u);
    EXPECT_THROW(stream.readUByte(), VexStreamReadException);
}

TEST(Stream, PropertyHeader)
{
    VexStreamProperties properties;
    // The 5 does not reach the output: the header is written with version 11 (0x0B) regardless.
    // Its layout is a word of 1, the number of entries, then key and value pairs of four bytes
    // each.
    properties.set(0, 5);
    VexMemoryStream plain;
    properties.write(plain);
    EXPECT_EQ(hexBytes(plain), "00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 0B");

    VexStreamProperties wide;
    wide.set(1, 1);
    // Building the stream writes the header at once: six words, 24 bytes, with the encoding as
    // second entry. The header's encoding then governs the stream's strings, which is why the text
    // below starts at offset 24 in wide form.
    VexMemoryPropertyStream stream(wide, 100);
    EXPECT_EQ(hexBytes(stream), "00 00 00 01 00 00 00 02 00 00 00 00 00 00 00 0B 00 00 00 01 00 00 00 01");
    EXPECT_EQ(stream.getProperty(1), 1);
    stream.writeString("a");
    EXPECT_EQ(hexBytes(stream, 24), "00 04 00 61 00 00");

    VexMemoryPropertyStream noEncoding(VexStreamProperties(), 100);
    EXPECT_EQ(noEncoding.getProperty(1), 0);

    // Versions above 11, negative ones and a missing key 0 are refused, as is a first word of 0,
    // while an older version such as 3 is accepted. A header that breaks off gives the read error
    // instead, at the offset where the bytes ended.
    const struct
    {
        const char* what;
        std::initializer_list<int> bytes;
        // Null marks the row that must be accepted; version is compared in that case alone.
        const char* failure;
        int version;
    } rows[] = {
        { "version 12", { 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 12 }, "Incompatible stream version", 0 },
        { "no header", { 0, 0, 0, 0 }, "Incompatible stream version", 0 },
        { "no version key", { 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1 }, "Incompatible stream version", 0 },
        { "negative version", { 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFE },
            "Incompatible stream version", 0 },
        { "version 3", { 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3 }, nullptr, 3 },
        { "short header", { 0, 0, 0, 1, 0, 0 }, "Stream read error at offset 6", 0 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        VexMemoryStream s;
        fill(s, row.bytes);
        VexStreamProperties read;
        if (row.failure == nullptr) {
            read.read(s);
            EXPECT_EQ(read.get(0), row.version);
            continue;
        }
        try {
            read.read(s);
            ADD_FAILURE() << "accepted";
        } catch (const TQ2Exception& e) {
            EXPECT_STREQ(e.what(), row.failure);
        }
    }

    // Sixteen bytes of header and one of data. The constructor consumes the header, so the first
    // read gives 0x2A, and property 0 reports the 3 found there, not the 11 used for writing.
    const char header[] = { 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0x2A };
    VexMemoryPropertyStream fromBytes(header, sizeof header);
    EXPECT_EQ(fromBytes.getProperty(0), 3);
    EXPECT_EQ(fromBytes.readUByte(), 0x2A);
}
