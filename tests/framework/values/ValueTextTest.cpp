/*
 * Pins how values turn into text and back: number formatting, lenient integer and floating-point
 * parsing, the block grammar, and the stream printers and readers. The table checks sit in plain
 * functions gathered by checkTextTables, so the same rows run with no locale change, under a
 * comma-decimal locale and after setlocale adopts the environment. A further test compares
 * toString with std::to_chars over random doubles, which reaches digits the tables don't list.
 */
#include "values/ValueText.h"
#include "values/ValuePrinting.h"
#include "values/VexStringStreams.h"

#include "CommaDecimalLocale.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

using namespace TQ2;
using FrameworkTest::hexBytes;

namespace {

// Bit 0 of flags strips trailing zeros and bit 1 asks for exponent form; asFloat picks the float
// overload, whose length limit is shorter.
struct FormatRow
{
    const char* what;
    double value;
    bool asFloat;
    int precision;
    int flags;
    std::string expected;
};

void checkFormatting()
{
    const double inf = std::numeric_limits<double>::infinity();
    // Text is held to 79 characters for a double and 39 for a float: 1.5 at precision 40 would
    // need 42, so only 36 zeros follow "1.5". Values too large for fixed form, such as 1e80,
    // switch to exponent form, where stripping doesn't apply. -0.0000001 rounds to "-0.000000" and
    // then strips to "-0", keeping its sign.
    const FormatRow rows[] = {
        { "strip to one place", 1.5, false, 6, 1, "1.5" },
        { "strip the point", 2, false, 6, 1, "2" },
        { "zeros before the point stay", 10, false, 6, 1, "10" },
        { "quarter", 0.25, false, 6, 1, "0.25" },
        { "large integer", 123456789, false, 6, 1, "123456789" },
        { "negative zero text", -0.0000001, false, 6, 1, "-0" },
        { "1e80 falls back unstripped", 1e80, false, 6, 1, "1.000000e+80" },
        { "float 1e38 falls back", 1e38f, true, 6, 1, "1.000000e+38" },
        { "float precision 40 keeps 39", 1.5, true, 40, 0, "1.5" + std::string(36, '0') },
        { "precision 0", 100, false, 0, 1, "100" },
        { "precision 0 rounds to even like printf", 2.5, false, 0, 0, "2" },
        { "no strip", 1.5, false, 6, 0, "1.500000" },
        { "exponent never stripped", 1234.5, false, 6, 3, "1.234500e+03" },
        { "float through its double", 0.1f, true, 6, 0, "0.100000" },
        { "negative precision prints as 6", 1.5, false, -3, 0, "1.500000" },
        { "huge precision keeps 79", 1.5, false, 1000000000, 0, "1.5" + std::string(76, '0') },
        { "nan", std::nan(""), false, 6, 1, "nan" },
        { "minus infinity", -inf, false, 6, 1, "-inf" },
        { "decimal point, not comma", 1234.25, false, 2, 0, "1234.25" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const StringFormat format(row.precision, row.flags);
        const VexString text
            = row.asFloat ? toString(static_cast<float>(row.value), format) : toString(row.value, format);
        EXPECT_EQ(text, row.expected);
    }
    EXPECT_EQ(toString(VexUnits(2.5)), "2.5");
    EXPECT_EQ(toString(VexPercent(-0.125)), "-0.125");
}

template <typename T> T parsed(const char* text)
{
    // Zero-initialised, so a fromString that leaves its target alone reads as 0.
    T v {};
    fromString(v, VexString(text));
    return v;
}

void checkIntegerParsing()
{
    // Small types clamp to the int range first and then keep the low bits: 300 - 256 = 44 and
    // 70000 - 65536 = 4464.
    EXPECT_EQ(parsed<unsigned char>("300"), 44);
    EXPECT_EQ(parsed<signed char>("-1"), -1);
    EXPECT_EQ(parsed<short>("70000"), 4464);
    EXPECT_EQ(parsed<unsigned char>("  7x"), 7);
    EXPECT_EQ(parsed<signed char>("+5"), 5);
    EXPECT_EQ(parsed<int>("abc"), 0);
    EXPECT_EQ(parsed<int>("99999999999"), 2147483647);
    EXPECT_EQ(parsed<int>("-99999999999"), -2147483647 - 1);
    EXPECT_EQ(parsed<unsigned short>("99999999999"), 65535); // 0x7FFFFFFF's low bits

    // Unsigned int has its own range: -1 wraps to 2^32 - 1, and 4294967296 clamps to that same
    // value.
    EXPECT_EQ(parsed<unsigned int>("-1"), 4294967295u);
    EXPECT_EQ(parsed<unsigned int>("+5"), 5u);
    EXPECT_EQ(parsed<unsigned int>("  7"), 7u);
    EXPECT_EQ(parsed<unsigned int>("abc"), 0u);
    EXPECT_EQ(parsed<unsigned int>(""), 0u);
    EXPECT_EQ(parsed<unsigned int>("4294967296"), 4294967295u);
    EXPECT_EQ(parsed<VexError>("17 apples").code, 17u);

    const long long maxLL = std::numeric_limits<long long>::max();
    const long long minLL = std::numeric_limits<long long>::min();
    EXPECT_EQ(parsed<long long>("99999999999999999999"), maxLL);
    EXPECT_EQ(parsed<long long>("-99999999999999999999"), minLL);
    EXPECT_EQ(parsed<long long>("12abc"), 12);
    EXPECT_EQ(parsed<long long>("abc"), 0);
    EXPECT_EQ(parsed<long long>(""), 0);
    EXPECT_EQ(parsed<long long>("--5"), minLL);
    EXPECT_EQ(parsed<long long>("5-"), 5);
    EXPECT_EQ(parsed<unsigned long long>("99999999999999999999"), std::numeric_limits<unsigned long long>::max());
    EXPECT_EQ(parsed<unsigned long long>(""), 0u);
    EXPECT_EQ(parsed<unsigned long long>("1x"), 1u);
}

void checkScanner()
{
    // An exponent counts only when digits follow it, so "1.5e+" reads as 1.5, and d or D works
    // like e. Text with no digits before the first foreign character gives 0.
    const struct
    {
        const char* text;
        double expected;
    } rows[] = {
        { "  -12.5e3xyz", -12500 },
        { "1d2", 100 },
        { "1D-2", 0.01 },
        { "+.5", 0.5 },
        { "5-3", 5 },
        { "--5", 0 },
        { ".", 0 },
        { "e5", 0 },
        { "1.5e", 1.5 },
        { "1.5e+", 1.5 },
        { "7.", 7 },
        { "0.1", 0.1 },
        { "1e400", std::numeric_limits<double>::infinity() },
        { "-1e400", -std::numeric_limits<double>::infinity() },
        { "1e-400", 0 },
        { "4.9e-324", std::numeric_limits<double>::denorm_min() },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Starts at -1 so that the rows expecting 0 prove a value was written.
        double v = -1;
        scanNumber(v, row.text);
        EXPECT_EQ(v, row.expected);
    }
    // Only 99 characters are kept: a 120-digit integer reads as its first 99.
    double v = 0;
    // What remains is a 1 and 98 zeros, hence 1e98 and not 1e119.
    scanNumber(v, "1" + std::string(119, '0'));
    EXPECT_EQ(v, 1e98);
    EXPECT_EQ(parsed<float>("0.1"), 0.1f);
    EXPECT_EQ(parsed<VexUnits>("-3.5 dB").value, -3.5);
}

void checkBlockGrammar()
{
    // Elements without a type in parentheses are single bytes, and typed ones are stored high byte
    // first: 258 as a Word is 01 02. Names match by prefix, so Wordy acts as Word. A repeat that
    // would pass 65535 bytes adds nothing: 20000 Longs need 80000, so only the earlier 01 stays,
    // while exactly 65535 is accepted.
    const struct
    {
        const char* text;
        const char* expected;
    } blockRows[] = {
        { "1 2 3", "01 02 03" },
        { "(Word)258", "01 02" },
        { "(Long) 1 [2]", "00 00 00 01 00 00 00 01" },
        { "(Float32)1", "3F 80 00 00" },
        { "(Float64)-2", "C0 00 00 00 00 00 00 00" },
        { "300", "2C" },
        { "(Byte)-1", "FF" },
        { "7 [0]", "" },
        { "(Long64)1", "00 00 00 00 00 00 00 01" },
        { "(ULong64)2 [2]", "00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 02" },
        { "( Word)1", "01" },
        { "(Word 5", "" },
        { "(Wordy)5", "00 05" },
        { "1 x 2", "01" },
        { "5[2", "" },
        { "5 [ 2 ] 6", "05 05 06" },
        // A repeat count may not grow a block past what its stream form carries.
        { "(ULong64)1 [4294967295]", "" },
        { "1 (Long)2 [20000]", "01" },
        { "1 [65535]", nullptr },
    };
    for (const auto& row : blockRows) {
        SCOPED_TRACE(row.text);
        // The old content shows that fromString replaces the block even when the text yields no
        // bytes.
        VexBlock block("old");
        fromString(block, row.text);
        if (row.expected != nullptr)
            EXPECT_EQ(hexBytes(block.bytes), row.expected);
        else
            EXPECT_EQ(block.bytes.size(), 65535u);
    }

    // VexBigBlock has a smaller grammar: no type names, and a repeat count must touch its value,
    // so "5 [3]" stops after a single 05.
    const struct
    {
        const char* text;
        const char* expected;
    } bigRows[] = {
        { "1 2 300", "01 02 2C" },
        { "5[3]", "05 05 05" },
        { "5 [3]", "05" },
        { "(Word)1", "" },
        { "5[3 7", "" },
        { "-1", "FF" },
        { "5[17000000]", "" },
    };
    for (const auto& row : bigRows) {
        SCOPED_TRACE(row.text);
        VexBigBlock big;
        fromString(big, row.text);
        EXPECT_EQ(hexBytes(big.bytes), row.expected);
    }
    EXPECT_EQ(toString(VexBlock("\x01\x02\xFF")), "1 2 255");
    EXPECT_EQ(toString(VexBlock()), "");
}

void checkFormats()
{
    // One object takes all the parses because state carries over: "Z" alone keeps precision 3 from
    // ".3eZ" but resets the flags from 3 to 1. A point with no digits after it gives 6.
    StringFormat format(2, 2);
    format.parse(".6fZ");
    EXPECT_EQ(format.precision(), 6);
    EXPECT_EQ(format.getFlags(), 1);
    EXPECT_EQ(format.toString(), ".6fZ");
    format.parse(".3eZ");
    EXPECT_EQ(format.precision(), 3);
    EXPECT_EQ(format.getFlags(), 3);
    format.parse("Z");
    EXPECT_EQ(format.precision(), 3);
    EXPECT_EQ(format.getFlags(), 1);
    format.parse(".6f");
    EXPECT_EQ(format.getFlags(), 0);
    format.parse(".xf");
    EXPECT_EQ(format.precision(), 6);
    EXPECT_EQ(StringFormat(6, 0).toString(), ".6f");
    // A negative precision is stored as given; it becomes 6 only when a number is formatted.
    EXPECT_EQ(StringFormat(-2, 3).toString(), ".-2eZ");
}

void checkTextTables()
{
    checkFormatting();
    checkIntegerParsing();
    checkScanner();
    checkBlockGrammar();
    checkFormats();
}

} // namespace

TEST(ValueText, Tables)
{
    checkTextTables();
}

TEST(ValueText, TablesUnderCommaDecimalLocale)
{
    QUILLON_USE_COMMA_DECIMAL_LOCALE();
    checkTextTables();
}

TEST(ValueText, TablesAfterAdoptingTheEnvironmentLocale)
{
    QUILLON_USE_COMMA_DECIMAL_LOCALE();
    // As a Qt application does at start-up, with a comma-decimal environment.
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    // The empty name makes setlocale read LC_ALL, so the variable must be set first. Null would
    // mean that the locale isn't available.
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
    checkTextTables();
}

TEST(ValueText, FixedTextMatchesTheCFormatterExactly)
{
    // Random bit patterns and decimal-looking values, every precision, against
    // the standard conversion (the same text as "%.*f" in "C").
    std::mt19937_64 random(2024);
    std::uniform_real_distribution<double> decimals(-1e6, 1e6);
    for (int round = 0; round < 20000; ++round) {
        double v;
        if (round % 3 == 0) {
            const std::uint64_t bits = random();
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v))
                continue;
        } else if (round % 3 == 1) {
            v = decimals(random);
        } else {
            v = static_cast<float>(decimals(random)) * 0.00001 + (round % 7) * 0.125; // ties at some precisions
        }
        const int precision = static_cast<int>(random() % 19);
        char expected[900];
        // The 79-character limit matches the longest fixed text toString gives for a double. When
        // the digits don't fit, to_chars reports an error and the round is skipped, since toString
        // then cuts the text or falls back to an exponent.
        const auto result = std::to_chars(expected, expected + 79, v, std::chars_format::fixed, precision);
        if (result.ec != std::errc())
            continue;
        ASSERT_EQ(toString(v, StringFormat(precision, 0)), std::string(expected, result.ptr)) << precision << " " << v;
    }
}

TEST(ValueText, TypeNames)
{
    EXPECT_EQ(getTypeName(0), "Byte");
    EXPECT_EQ(getTypeName(12), "BigBlock");
    EXPECT_EQ(getTypeName(125), "Units");
    EXPECT_EQ(getTypeName(127), "Error");
    EXPECT_EQ(getTypeName(13), "UNKNOWN");
    EXPECT_EQ(getTypeName(128), "UNKNOWN");
    EXPECT_EQ(getTypeName(-1), "UNKNOWN");
    EXPECT_NEAR(dbToLinear(-6.0206), 0.5, 1e-4);
    EXPECT_NEAR(linearToDb(10), 20, 1e-12);
}

TEST(ValueText, PrintersAndByteReaders)
{
    VexStringOStream out;
    // A plain stream insertion would print the character A for byte 65.
    printUnsignedByte(out, 65) << ' ';
    printSignedByte(out, -56) << ' ';
    printValue(out, VexBlock("\x01\x02\xFF")) << ' ';
    printValue(out, VexBlock()) << '|';
    printValue(out, 0.1234567) << ' ';
    printValue(out, VexPercent(2.5));
    EXPECT_EQ(out.str(), "65 -56 1,2,255 |0.123457 2.5");

    // The read accepts more than a byte holds and narrows it: 200 - 256 = -56 as signed, 300 - 256
    // = 44. 70000 is out of reach, so the stream fails and 0 replaces the preset 9.
    const struct
    {
        const char* text;
        int expectedUnsigned;
        int expectedSigned;
        bool fails;
    } rows[] = {
        { "200", 200, -56, false },
        { "300", 44, 44, false },
        { "70000", 0, 0, true },
        { "x", 0, 0, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        unsigned char u = 9;
        VexStringIStream inU(row.text);
        readValue(inU, u);
        EXPECT_EQ(u, row.expectedUnsigned);
        EXPECT_EQ(inU.fail(), row.fails);
        signed char s = 9;
        VexStringIStream inS(row.text);
        readValue(inS, s);
        EXPECT_EQ(s, row.expectedSigned);
    }
    // Surrounding spaces must stay; reading with operator>> would lose them.
    VexString target("old");
    textToVexString("  new text ", target);
    EXPECT_EQ(target, "  new text ");
}
