#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vexlinklibrary {

// UTF-8 to UTF-16. Broken sequences, surrogate code points written in UTF-8
// and code points above U+10FFFF become '?'.
std::u16string utf8ToUtf16(const std::string& text);
void utf8ToUtf16(const char* text, std::size_t count, std::u16string& out);

// UTF-16 to UTF-8. Unpaired surrogates become '?'; byte-order marks (FEFF,
// FFFE) are dropped.
std::string utf16ToUtf8(const std::u16string& units);
void utf16ToUtf8(const char16_t* units, std::size_t count, std::string& out);

// Appends one code point as UTF-8; above U+10FFFF appends '?' and returns 0.
int appendUtf8(std::uint32_t codePoint, std::string& out);

namespace utf {

// Streams the UTF-16 units of a UTF-8 text to emit(char16_t) without a
// temporary string; the wire writer uses it directly.
template <typename Emit> void forEachUtf16Unit(const char* text, std::size_t count, Emit&& emit)
{
    int expected = 0;
    std::uint32_t codePoint = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte < 0x80) {
            if (expected != 0)
                emit(u'?');
            emit(static_cast<char16_t>(byte));
            expected = 0;
        } else if (byte < 0xC0) {
            if (expected == 0) {
                emit(u'?');
                continue;
            }
            codePoint = (codePoint << 6) | (byte & 0x3Fu);
            if (--expected != 0)
                continue;
            if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
                emit(u'?');
            else if (codePoint < 0x10000)
                emit(static_cast<char16_t>(codePoint));
            else if (codePoint > 0x10FFFF)
                emit(u'?');
            else {
                const std::uint32_t c = codePoint - 0x10000;
                emit(static_cast<char16_t>(0xD800 | ((c >> 10) & 0x3FF)));
                emit(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
            }
        } else if (byte < 0xE0) {
            expected = 1;
            codePoint = byte & 0x1Fu;
        } else if (byte < 0xF0) {
            expected = 2;
            codePoint = byte & 0x0Fu;
        } else if (byte < 0xF8) {
            expected = 3;
            codePoint = byte & 0x07u;
        } else {
            emit(u'?');
            expected = 0;
        }
    }
    if (expected != 0)
        emit(u'?');
}

// Turns UTF-16 units fed one at a time into UTF-8; the wire reader feeds
// it straight from the received bytes.
class Utf16Decoder
{
public:
    explicit Utf16Decoder(std::string& out)
        : out_(out)
    { }

    void feed(char16_t unit)
    {
        if (unit < 0x80 && highSurrogate_ == 0) {
            out_.push_back(static_cast<char>(unit));
            return;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            flushLoneHigh();
            highSurrogate_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (highSurrogate_ != 0)
                appendUtf8((((highSurrogate_ & 0x3FFu) << 10) | (unit & 0x3FFu)) + 0x10000, out_);
            else
                out_.push_back('?');
            highSurrogate_ = 0;
        } else if (unit == 0xFFFE || unit == 0xFEFF) {
            // Byte-order marks carry no text.
        } else {
            flushLoneHigh();
            appendUtf8(unit, out_);
        }
    }

    void finish() { flushLoneHigh(); }

private:
    void flushLoneHigh()
    {
        if (highSurrogate_ != 0)
            out_.push_back('?');
        highSurrogate_ = 0;
    }

    std::string& out_;
    char16_t highSurrogate_ = 0;
};

} // namespace utf

} // namespace vexlinklibrary
