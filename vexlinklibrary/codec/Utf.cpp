/*
 * Converts whole strings through the streaming converters and encodes single code points, which
 * the UTF-16 decoder calls back into.
 */
#include "codec/Utf.h"

namespace vexlinklibrary {

void utf8ToUtf16(const char* text, std::size_t count, std::u16string& out)
{
    out.clear();
    utf::forEachUtf16Unit(text, count, [&out](char16_t unit) { out.push_back(unit); });
}

std::u16string utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    utf8ToUtf16(text.data(), text.size(), out);
    return out;
}

void utf16ToUtf8(const char16_t* units, std::size_t count, std::string& out)
{
    // The decoder only appends, so old content has to go first.
    out.clear();
    utf::Utf16Decoder decoder(out);
    for (std::size_t i = 0; i < count; ++i)
        decoder.feed(units[i]);
    // Without this a high surrogate at the very end would vanish instead of becoming '?'.
    decoder.finish();
}

std::string utf16ToUtf8(const std::u16string& units)
{
    std::string out;
    utf16ToUtf8(units.data(), units.size(), out);
    return out;
}

// Surrogate values are not filtered here; Utf16Decoder pairs or replaces them before it calls.
int appendUtf8(std::uint32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC splits into 2, 0x02 and 0x2C, giving the bytes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp <= 0x10FFFF) {
        out.push_back(static_cast<char>(0xF0 | ((cp >> 18) & 0x07)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back('?');
        return 0;
    }
    return 1;
}

} // namespace vexlinklibrary
