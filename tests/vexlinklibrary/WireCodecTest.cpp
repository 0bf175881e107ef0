/*
 * Checks the wire form of numbers, counted blocks, text and typed values by comparing encoded
 * bytes with hex literals and, for most kinds, reading them back. encoded() and decoded() are the
 * two directions; the read position is passed by reference, so tests also check where it stands
 * after success or failure. Failures are seen through networkErrorOf, which turns a
 * NetworkException into its text. Tests build their own buffers and share nothing except the trace
 * sink, which the last one installs and must take out again.
 */
#include "WireTestSupport.h"

#include "codec/Debug.h"
#include "codec/WireCodec.h"
#include "values/DataTypeValueGroup.h"

using namespace vexlinklibrary;
using namespace vexlinktest;

namespace {

// Writes a value the way the typed values do (network order, then the writer).
template <typename T> ByteBuffer encoded(T value)
{
    ByteBuffer buffer;
    // Numbers go through writeValue, while STRING, BLOCK and BIGBLOCK go through write, which puts
    // their count in front. if constexpr drops the other branch, so a type needs only the call it
    // uses.
    if constexpr (std::is_arithmetic_v<T>) {
        WireCodec::writeValue(value, buffer);
    } else {
        WireCodec::write(value, buffer);
    }
    return buffer;
}

template <typename T> T decoded(const ByteBuffer& buffer, std::uint32_t& position)
{
    T value {};
    WireCodec::read(buffer, position, value);
    // read leaves the value in wire order, so the swap is needed before comparing: on a
    // little-endian host "12 34" is 0x3412 until swapped to 0x1234.
    swapByteOrder(value);
    return value;
}

BLOCK blockOf(std::size_t count, std::uint8_t fill = 0xAB)
{
    BLOCK block;
    block.setData(std::vector<std::uint8_t>(count, fill));
    return block;
}

// Checks three things that must agree: the bytes written, the size wireSize announces, and how far
// a read moves the position. A wireSize that drifts from the real encoding fails here even if the
// value survives the trip.
template <typename T> void expectRoundTrip(T value, const std::string& wire)
{
    SCOPED_TRACE(wire);
    const ByteBuffer buffer = encoded(value);
    EXPECT_EQ(hex(buffer), wire);
    EXPECT_EQ(wireSize(value), buffer.size());
    std::uint32_t position = 0;
    EXPECT_EQ(decoded<T>(buffer, position), value);
    EXPECT_EQ(position, buffer.size());
}

} // namespace

TEST(WireCodec, NumbersTravelBigEndian)
{
    expectRoundTrip<std::int8_t>(-1, "FF");
    expectRoundTrip<std::uint8_t>(0x80, "80");
    // Values whose bytes differ expose a wrong order: reversed, this one would read FE FF. A
    // one-byte value or -1 could not show it.
    expectRoundTrip<std::int16_t>(-2, "FF FE");
    expectRoundTrip<std::uint16_t>(0x1234, "12 34");
    expectRoundTrip<std::int32_t>(-2, "FF FF FF FE");
    expectRoundTrip<std::uint32_t>(0x01020304, "01 02 03 04");
    expectRoundTrip<float>(1.0f, "3F 80 00 00");
    expectRoundTrip<double>(1.0, "3F F0 00 00 00 00 00 00");
    expectRoundTrip<std::int64_t>(-2, "FF FF FF FF FF FF FF FE");
    expectRoundTrip<std::uint64_t>(0x0102030405060708ull, "01 02 03 04 05 06 07 08");
}

TEST(WireCodec, CountedTypes)
{
    // A STRING count is in bytes and includes the two-byte terminator. Empty text therefore counts
    // 2 and takes 4 bytes with the count itself; "ab" is three units, so it counts 6 and takes 8.
    EXPECT_EQ(hex(encoded(STRING())), "00 02 00 00");
    EXPECT_EQ(wireSize(STRING()), 4u);
    EXPECT_EQ(hex(encoded(STRING("ab"))), "00 06 00 61 00 62 00 00");
    EXPECT_EQ(hex(encoded(BLOCK())), "00 00");
    EXPECT_EQ(wireSize(BLOCK()), 2u);

    // BIGBLOCK differs from BLOCK in its four-byte count: 4 + 3 data bytes gives 7, where a BLOCK
    // would take 5.
    BIGBLOCK big;
    big.setData({ 1, 2, 3 });
    EXPECT_EQ(hex(encoded(big)), "00 00 00 03 01 02 03");
    EXPECT_EQ(wireSize(big), 7u);

    std::uint32_t position = 0;
    const ByteBuffer wire = encoded(big);
    BIGBLOCK back;
    WireCodec::read(wire, position, back);
    EXPECT_EQ(back.data(), big.data());
    EXPECT_EQ(position, 7u);

    position = 0;
    // Starting from "x" shows that reading an empty text replaces the old content instead of
    // leaving it.
    STRING empty("x");
    WireCodec::read(bytes("00 02 00 00"), position, empty);
    EXPECT_EQ(empty, "");
    EXPECT_EQ(position, 4u);
}

// A BIGBLOCK can be bound to a BLOCK reference, but its bytes are not visible through that view:
// size() and wireLength() give 0 while bigSize() gives 3. Code that measures one must keep the
// BIGBLOCK type, or it reserves no room for the data.
TEST(WireCodec, BigBlockIsNeverMeasuredAsBlock)
{
    BIGBLOCK big;
    big.setData({ 1, 2, 3 });
    const BLOCK& asBlock = big;
    EXPECT_EQ(asBlock.size(), 0u);
    EXPECT_EQ(asBlock.wireLength(), 0u);
    EXPECT_EQ(big.bigSize(), 3u);
}

TEST(WireCodec, StringKeepsNonAsciiText)
{
    // "A" + U+00E9 reads back as the text written, not as bytes 41 E9.
    const ByteBuffer wire = encoded(STRING("A\xC3\xA9"));
    // The two UTF-8 bytes C3 A9 become the single unit 00E9, so the count is 3 units * 2 = 6,
    // terminator included.
    EXPECT_EQ(hex(wire), "00 06 00 41 00 E9 00 00");
    std::uint32_t position = 0;
    STRING back;
    WireCodec::read(wire, position, back);
    EXPECT_EQ(back, "A\xC3\xA9");

    // U+E000 is the first code point after the surrogate range D800-DFFF, so it must stay one unit
    // and not be taken for half a pair.
    EXPECT_EQ(hex(encoded(STRING(u"\uE000"))), "00 04 E0 00 00 00");
    // Above U+FFFF a pair is written: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits 0x3D give
    // D83D and lower ten bits 0x200 give DE00. Two units and the terminator count 6.
    EXPECT_EQ(hex(encoded(STRING(u"\U0001F600"))), "00 06 D8 3D DE 00 00 00");
}

TEST(WireCodec, FixedReadsFailWithoutMovingOrWriting)
{
    struct Row
    {
        const char* wire;
        std::uint32_t position;
        int width;
    };
    // The rows cover no bytes left, and one byte too few for widths 2, 4 and 8. The last starts
    // past the end: with unsigned arithmetic 1 - 5 wraps to a huge number, so a length check by
    // plain subtraction would let it through.
    const Row rows[] = { { "01 02", 2, 1 }, { "01 02", 1, 2 }, { "01 02 03", 0, 4 }, { "01 02 03 04 05 06 07", 0, 8 },
        { "01", 5, 1 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.wire);
        const ByteBuffer buffer = bytes(row.wire);
        std::uint32_t position = row.position;
        // For widths 1, 2 and 4, target is assigned only if read returns, so 0x5555 remaining
        // means it threw. Width 8 passes target itself, so there it also shows that nothing was
        // stored.
        std::uint64_t target = 0x5555;
        const std::string error = networkErrorOf([&] {
            switch (row.width) {
            case 1: {
                std::uint8_t v = 0x55;
                WireCodec::read(buffer, position, v);
                target = v;
                break;
            }
            case 2: {
                std::uint16_t v = 0x5555;
                WireCodec::read(buffer, position, v);
                target = v;
                break;
            }
            case 4: {
                std::uint32_t v = 0x5555;
                WireCodec::read(buffer, position, v);
                target = v;
                break;
            }
            default:
                WireCodec::read(buffer, position, target);
            }
        });
        EXPECT_EQ(error, "Buffer too short for value");
        EXPECT_EQ(position, row.position);
        EXPECT_EQ(target, 0x5555u);
    }
}

TEST(WireCodec, CountedReadsRefuseCountsBeyondTheBuffer)
{
    // A 4 GiB BIGBLOCK count in a 10-byte buffer fails at once, before any
    // allocation; so does a BLOCK count one past the bytes there.
    std::uint32_t position = 0;
    BIGBLOCK big;
    EXPECT_EQ(networkErrorOf([&] { WireCodec::read(bytes("FF FF FF FF 00 01 02 03 04 05"), position, big); }),
        "Buffer too short for value");
    EXPECT_TRUE(big.data().empty());

    position = 0;
    BLOCK block;
    EXPECT_EQ(
        networkErrorOf([&] { WireCodec::read(bytes("00 03 01 02"), position, block); }), "Buffer too short for value");
    EXPECT_TRUE(block.data().empty());

    // STRING count 0 means 65535 units: any shorter buffer fails.
    position = 0;
    // A counted read that fails may already have moved the position, unlike a fixed read, so a
    // caller cannot retry from it. The target text is still left as it was.
    STRING text("kept");
    EXPECT_EQ(networkErrorOf([&] { WireCodec::read(bytes("00 00 00 41 00 00"), position, text); }),
        "Buffer too short for value");
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(position, 6u); // the count and the two units that were there
}

TEST(WireCodec, EveryCutOfACountedValueThrows)
{
    // This encoding has 8 bytes, so 8 prefixes are tried, from empty to one byte short. They
    // include cuts inside the count, inside a unit and just before the terminator.
    expectEveryCutThrows(encoded(STRING("A\xC3\xA9")), [](const ByteBuffer& part) {
        std::uint32_t position = 0;
        STRING text;
        WireCodec::read(part, position, text);
    });
    expectEveryCutThrows(encoded(blockOf(5)), [](const ByteBuffer& part) {
        std::uint32_t position = 0;
        BLOCK block;
        WireCodec::read(part, position, block);
    });
    BIGBLOCK big;
    big.setData({ 9, 8, 7 });
    expectEveryCutThrows(encoded(big), [](const ByteBuffer& part) {
        std::uint32_t position = 0;
        BIGBLOCK block;
        WireCodec::read(part, position, block);
    });
}

TEST(WireCodec, CountsThatDoNotFitThrowBeforeWriting)
{
    struct Row
    {
        const char* name;
        std::function<void(ByteBuffer&)> write;
        bool fits;
    };
    // The 16-bit count tops out at 65535 bytes. For text the terminator counts too: 32766 units
    // make (32766 + 1) * 2 = 65534 and fit, while 32767 units make 65536 and do not.
    const Row rows[] = {
        { "65535-byte block", [](ByteBuffer& b) { WireCodec::write(blockOf(65535), b); }, true },
        { "65536-byte block", [](ByteBuffer& b) { WireCodec::write(blockOf(65536), b); }, false },
        { "32766-unit text", [](ByteBuffer& b) { WireCodec::write(STRING(std::string(32766, 'x')), b); }, true },
        { "32767-unit text", [](ByteBuffer& b) { WireCodec::write(STRING(std::string(32767, 'x')), b); }, false },
        { "16383 pairs + 1 unit",
            [](ByteBuffer& b) {
                // The limit counts UTF-16 units, not characters or UTF-8 bytes: 16383 pairs are
                // 32766 units, and the "x" makes 32767, one too many. Yet this is only 16384
                // characters and 65533 UTF-8 bytes, so a check on either would wrongly accept it.
                std::string text;
                for (int i = 0; i < 16383; ++i)
                    text += "\xF0\x9F\x98\x80";
                WireCodec::write(STRING(text + "x"), b);
            },
            false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The byte already present shows that a refused write appends nothing, not even a count,
        // and leaves earlier content alone.
        ByteBuffer buffer { 0x42 };
        const std::string error = networkErrorOf([&] { row.write(buffer); });
        if (row.fits) {
            EXPECT_EQ(error, "");
            EXPECT_GT(buffer.size(), 1u);
        } else {
            EXPECT_NE(error, "");
            EXPECT_EQ(hex(buffer), "42");
        }
    }
}

TEST(WireCodec, TypedValueWritesItsStoredCode)
{
    struct Row
    {
        std::function<void(ByteBuffer&)> write;
        std::uint32_t size;
        const char* wire;
    };
    // One code byte comes first, then the value. The same std::uint16_t is written under codes 3
    // and 4, so the code comes from what was stored and is not derived from the C++ type.
    const Row rows[] = {
        { [](ByteBuffer& b) { DataTypeValueGroup<std::uint16_t>(3, 0x0102).write(b); }, 3, "03 01 02" },
        { [](ByteBuffer& b) { DataTypeValueGroup<float>(6, 1.0f).write(b); }, 5, "06 3F 80 00 00" },
        { [](ByteBuffer& b) { DataTypeValueGroup<STRING>(9, "ab").write(b); }, 9, "09 00 06 00 61 00 62 00 00" },
        { [](ByteBuffer& b) { DataTypeValueGroup<std::uint16_t>(4, 0x0102).write(b); }, 3, "04 01 02" },
    };
    for (const Row& row : rows) {
        ByteBuffer buffer;
        row.write(buffer);
        EXPECT_EQ(hex(buffer), row.wire);
        EXPECT_EQ(buffer.size(), row.size);
    }
    // 1 code byte + 2 count bytes + 6 bytes of text and terminator = 9.
    EXPECT_EQ(DataTypeValueGroup<STRING>(9, "ab").size(), 9u);

    // Reading a typed value alone is not supported: nothing is consumed.
    DataTypeValueGroup<std::uint16_t> value(3, 7);
    std::uint32_t position = 0;
    value.read(bytes("04 01 02"), position);
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(value.typeCode, 3);
    EXPECT_EQ(value.value, 7);
}

TEST(DebugHooks, ExceptionTextsReachTheInstalledSink)
{
    std::vector<std::string> traces;
    setDebugTraceSink([&traces](const std::string& text) { traces.push_back(text); });
    std::uint32_t position = 0;
    std::uint16_t value = 0;
    networkErrorOf([&] { WireCodec::read(bytes("01"), position, value); });
    // The sink holds a reference to traces, so it must be removed before the vector goes out of
    // scope. The second failing read then shows that a null sink is accepted and records nothing.
    setDebugTraceSink(nullptr);
    networkErrorOf([&] { WireCodec::read(bytes("01"), position, value); });
    EXPECT_EQ(traces, std::vector<std::string> { "Buffer too short for value" });
    // debugAssert hands back its condition and lets the program run on, so callers can branch on
    // the result.
    EXPECT_FALSE(debugAssert(false));
    EXPECT_TRUE(debugAssert(true));
}
