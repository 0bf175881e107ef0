/*
 * Checks the conversions between UTF-8 and UTF-16 and the ASCII-only case mapping of VexString.
 * Two tables run malformed and boundary input through toUtf8 and toWide, which replace or drop bad
 * units instead of failing. The random test then joins both directions and demands the original
 * bytes back.
 */
#include "values/VexString.h"

#include <gtest/gtest.h>

#include <random>

using namespace TQ2;

namespace {

// Takes ints because a braced list of char would reject 0xC3 as a narrowing conversion where char
// is signed.
std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s += static_cast<char>(b);
    return s;
}

struct Utf16Row
{
    const char* what;
    std::u16string in;
    std::string expected;
};

struct Utf8Row
{
    const char* what;
    std::string in;
    std::u16string expected;
};

} // namespace

TEST(StringEncoding, Utf16ToUtf8Table)
{
    // A high surrogate is held until a low one arrives: 0xD83D, 0xDE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600. One still held at the end yields nothing, while a low one with no
    // partner yields '?'.
    const Utf16Row rows[] = {
        { "surrogate pair", { u'A', 0xD83D, 0xDE00 }, bytes({ 0x41, 0xF0, 0x9F, 0x98, 0x80 }) },
        { "byte-order mark dropped", { 0xFEFF, u'A' }, "A" },
        { "reversed mark dropped", { 0xFFFE, u'A' }, "A" },
        { "lone low surrogate", { 0xDC00 }, "?" },
        { "lone high surrogate", { 0xD800 }, "" },
        { "high surrogate survives an ASCII unit", { 0xD800, u'A', 0xDC00 }, "A" + bytes({ 0xF0, 0x90, 0x80, 0x80 }) },
        { "two bytes", { 0xE9 }, bytes({ 0xC3, 0xA9 }) },
        { "above 0xDFFF reads as low surrogate", { 0xFF21 }, "?" },
        { "second high replaces the first", { 0xD800, 0xD83D, 0xDE00 }, bytes({ 0xF0, 0x9F, 0x98, 0x80 }) },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(toUtf8(row.in), row.expected);
    }
}

TEST(StringEncoding, Utf8ToUtf16Table)
{
    // A broken sequence costs one '?', except that a new lead byte discards the unfinished one
    // silently. The last row builds its string by count because a literal holding just a zero
    // would read as empty.
    const Utf8Row rows[] = {
        { "four bytes", bytes({ 0xF0, 0x9F, 0x98, 0x80 }), { 0xD83D, 0xDE00 } },
        { "two bytes", bytes({ 0xC3, 0xA9 }), { 0xE9 } },
        { "fullwidth A not carried", bytes({ 0xEF, 0xBC, 0xA1 }), u"?" },
        { "stray continuation", bytes({ 0x80 }), u"?" },
        { "lead then ASCII", bytes({ 0xC3, 'A' }), u"?A" },
        { "lead at the end", bytes({ 0xC3 }), u"?" },
        { "new lead drops the unfinished one", bytes({ 0xC3, 0xE2, 0x82, 0xAC }), { 0x20AC } },
        { "invalid lead", bytes({ 0xF8 }), u"?" },
        { "overlong accepted", bytes({ 0xC0, 0x80 }), std::u16string(1, u'\0') },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(toWide(row.in), row.expected);
    }
}

TEST(StringEncoding, AppendUtf8Boundaries)
{
    std::string out;
    appendUtf8(0x7F, out);
    appendUtf8(0x80, out);
    appendUtf8(0x7FF, out);
    appendUtf8(0x800, out);
    appendUtf8(0x10FFFF, out);
    appendUtf8(0x110000, out);
    EXPECT_EQ(out, bytes({ 0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xF4, 0x8F, 0xBF, 0xBF, '?' }));
}

TEST(StringEncoding, RandomValidCodePointsRoundTrip)
{
    std::mt19937 random(12345);
    // Stopping at 0xD7FF leaves out the surrogates and the units above 0xDFFF, which the tables
    // show are not carried.
    std::uniform_int_distribution<unsigned> bmp(1, 0xD7FF);
    std::uniform_int_distribution<unsigned> astral(0x10000, 0x10FFFF);
    for (int round = 0; round < 200; ++round) {
        std::string utf8;
        for (int i = 0; i < 20; ++i)
            appendUtf8(i % 3 == 0 ? astral(random) : bmp(random), utf8);
        const std::u16string wide = toWide(utf8);
        ASSERT_EQ(toUtf8(wide), utf8);
        ASSERT_EQ(VexString(wide), utf8);
    }
}

TEST(StringEncoding, CaseConversionTouchesAsciiOnly)
{
    // Byte-wise Latin-1 lowering would turn 0xC3 into 0xE3 and corrupt the two-byte character.
    VexString text(bytes({ 'a', 'b', 'c', 0xC3, 0xA9 }));
    text.toUpper();
    EXPECT_EQ(text, bytes({ 'A', 'B', 'C', 0xC3, 0xA9 }));
    text.toLower();
    EXPECT_EQ(text, bytes({ 'a', 'b', 'c', 0xC3, 0xA9 }));
    EXPECT_EQ(VexString(u"\u00e9x"), bytes({ 0xC3, 0xA9, 'x' }));
}
