/*
 * Checks the conversions between UTF-8 and UTF-16 and the STRING type that puts text on the wire.
 * Malformed input is not an error here: it turns into question marks and conversion goes on. The
 * fixed tables cover each direction alone, and the random test then sends text through write and
 * read and compares text, position and length.
 */
#include "WireTestSupport.h"

#include "codec/Utf.h"
#include "codec/WireCodec.h"

#include <random>

using namespace vexlinklibrary;
using namespace vexlinktest;

TEST(TextConversion, Utf8ToUtf16)
{
    struct Row
    {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // Sequences that are cut short or out of range give one question mark, but a lead byte
    // interrupted by another lead gives none: E2 C3 A9 yields just U+00E9. Over-long forms are
    // decoded, so C0 AF gives 0x2F, a slash.
    const Row rows[] = {
        { "empty", "", u"" },
        { "ascii", "Quillon 1", u"Quillon 1" },
        { "two-byte", "A\xC3\xA9", u"A\u00E9" },
        { "private use", "\xEE\x80\x80", u"\uE000" },
        { "replacement char", "\xEF\xBF\xBD", u"\uFFFD" },
        { "byte-order mark passes", "\xEF\xBB\xBF", u"\uFEFF" },
        { "astral as pair", "\xF0\x9F\x98\x80", u"\U0001F600" },
        { "surrogate in utf-8", "\xED\xA0\x80", u"?" },
        { "above U+10FFFF", "\xF4\x90\x80\x80", u"?" },
        { "truncated at end", "a\xC3", u"a?" },
        { "truncated before ascii",
            "\xE2\x82"
            "b",
            u"?b" },
        { "stray continuation",
            "\x80"
            "a",
            u"?a" },
        { "lead replaces unfinished", "\xE2\xC3\xA9", u"\u00E9" },
        { "over-long form decodes", "\xC0\xAF", u"/" },
        { "F8 to FF",
            "\xF8\xFF"
            "a",
            u"??a" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(utf8ToUtf16(row.utf8), row.utf16);
    }
}

TEST(TextConversion, Utf16ToUtf8)
{
    struct Row
    {
        const char* name;
        std::u16string utf16;
        std::string utf8;
    };
    // A high surrogate pairs only with the unit right after it. In D800 D83D DE00 the first
    // becomes a question mark and the other two combine to U+1F600. Both FEFF and FFFE vanish,
    // whereas the other direction keeps U+FEFF.
    const Row rows[] = {
        { "empty", u"", "" },
        { "two-byte", u"A\u00E9", "A\xC3\xA9" },
        { "private use", u"\uE000", "\xEE\x80\x80" },
        { "replacement char", u"\uFFFD", "\xEF\xBF\xBD" },
        { "pair", u"\U0001F600", "\xF0\x9F\x98\x80" },
        { "byte-order marks dropped", std::u16string { 0xFEFF, u'a', 0xFFFE }, "a" },
        { "lone low", std::u16string { 0xDC00, u'a' }, "?a" },
        { "lone high before text", std::u16string { 0xD800, u'a', 0xDC00 }, "?a?" },
        { "lone high at end", std::u16string { u'a', 0xD800 }, "a?" },
        { "two highs then low", std::u16string { 0xD800, 0xD83D, 0xDE00 }, "?\xF0\x9F\x98\x80" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(utf16ToUtf8(row.utf16), row.utf8);
    }
}

TEST(TextConversion, AppendUtf8ReportsCodePointsAboveRange)
{
    std::string out;
    EXPECT_EQ(appendUtf8(0x10FFFF, out), 1);
    EXPECT_EQ(out, "\xF4\x8F\xBF\xBF");
    out.clear();
    // A result of 0 reports the bad code point, yet a question mark is still appended.
    EXPECT_EQ(appendUtf8(0x110000, out), 0);
    EXPECT_EQ(out, "?");
}

TEST(TextConversion, RandomCodePointsRoundTripThroughTheWire)
{
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 random(2026);
    std::uniform_int_distribution<std::uint32_t> codePoint(1, 0x10FFFF);
    for (int round = 0; round < 200; ++round) {
        std::string text;
        for (int i = 0; i < 20; ++i) {
            std::uint32_t cp = codePoint(random);
            // These values cannot come back unchanged: surrogates turn into question marks and the
            // two marks are dropped on the way back to UTF-8.
            if ((cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFEFF || cp == 0xFFFE)
                cp = 'x';
            appendUtf8(cp, text);
        }
        ByteBuffer wire;
        WireCodec::write(STRING(text), wire);
        std::uint32_t position = 0;
        STRING back;
        WireCodec::read(wire, position, back);
        ASSERT_EQ(back, text);
        // The read must end exactly where the write did, terminator included.
        ASSERT_EQ(position, wire.size());
        ASSERT_EQ(STRING(text).wireLength(), wire.size());
    }
}

TEST(TextConversion, StringConstructorsAndCase)
{
    EXPECT_EQ(STRING(u"A\u00E9"), "A\xC3\xA9");
    EXPECT_EQ(STRING(static_cast<const char*>(nullptr)), "");
    STRING text("MiXeD 1");
    text.toLower();
    EXPECT_EQ(text, "mixed 1");
    text.toUpper();
    EXPECT_EQ(text, "MIXED 1");
    // Two bytes of length, four for the surrogate pair and two for the terminator make 8.
    EXPECT_EQ(STRING("\xF0\x9F\x98\x80").wireLength(), 8u);
}
