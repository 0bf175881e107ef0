/*
 * Converts text between UTF-16 and UTF-8 and changes the case of ASCII letters. The wide
 * constructors and the toUtf8 and toWide helpers all run through the two converters, which clear
 * their output and then build it unit by unit. Input that cannot be decoded does not throw;
 * question marks stand in for it.
 */
#include "values/VexString.h"

namespace TQ2 {

namespace {

// Counts units up to the terminating zero, so text must not be null and must be terminated.
std::size_t unitCount(const char16_t* text)
{
    std::size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

} // namespace

VexString::VexString(const char16_t* text)
{
    utf16ToUtf8(text, static_cast<unsigned>(unitCount(text)), *this);
}

VexString::VexString(const std::u16string& text)
{
    utf16ToUtf8(text.data(), static_cast<unsigned>(text.size()), *this);
}

void VexString::toLower()
{
    for (char& c : *this)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

void VexString::toUpper()
{
    for (char& c : *this)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

// The lead byte tells the sequence length and each following byte carries six bits: 0x20AC becomes
// E2 82 AC.
void appendUtf8(unsigned cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0xFFFF) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += '?';
    }
}

void utf16ToUtf8(const char16_t* units, unsigned count, std::string& out)
{
    out.clear();
    unsigned pendingHigh = 0;
    bool pending = false;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned u = units[i];
        if (u <= 0xD7FF) {
            appendUtf8(u, out);
        } else if (u <= 0xDBFF) {
            // A high surrogate yields nothing yet; it is held until its low half arrives.
            pendingHigh = u;
            pending = true;
        } else {
            // Byte-order marks are dropped; every other unit from 0xDC00 up is
            // read as a low surrogate.
            if (u == 0xFEFF || u == 0xFFFE)
                continue;
            // Each half supplies ten bits: 0xD83D and 0xDE00 give 0x10000 + 0xF600 = 0x1F600. A
            // low half with no high one before it becomes a question mark.
            if (pending)
                appendUtf8(0x10000 + (((pendingHigh & 0x3FF) << 10) | (u & 0x3FF)), out);
            else
                out += '?';
            pending = false;
        }
    }
}

void utf8ToUtf16(const char* bytes, unsigned length, std::u16string& out)
{
    out.clear();
    // Continuation bytes still due for the current character; zero means between characters.
    unsigned expected = 0;
    unsigned accumulator = 0;
    for (unsigned i = 0; i < length; ++i) {
        const unsigned b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            // The sequence was cut short: mark it, then still keep the ASCII byte that interrupted
            // it.
            if (expected != 0) {
                out += u'?';
                expected = 0;
            }
            out += static_cast<char16_t>(b);
        } else if (b <= 0xBF) {
            if (expected == 0) {
                out += u'?';
                continue;
            }
            // For E2 82 AC the accumulator goes 0x02, 0x82, 0x20AC, and the character is emitted
            // when nothing more is due.
            accumulator = (accumulator << 6) | (b & 0x3F);
            if (--expected == 0) {
                if (accumulator <= 0xD7FF) {
                    out += static_cast<char16_t>(accumulator);
                } else if (accumulator <= 0xFFFF) {
                    out += u'?';
                } else {
                    // Splits into a surrogate pair: 0x1F600 leaves 0xF600, giving 0xD83D and
                    // 0xDE00.
                    const unsigned v = accumulator - 0x10000;
                    out += static_cast<char16_t>(0xD800 | ((v >> 10) & 0x3FF));
                    out += static_cast<char16_t>(0xDC00 | (v & 0x3FF));
                }
            }
        } else if (b <= 0xDF) {
            expected = 1;
            accumulator = b & 0x1F;
        } else if (b <= 0xEF) {
            expected = 2;
            accumulator = b & 0x0F;
        } else if (b <= 0xF7) {
            expected = 3;
            accumulator = b & 0x07;
        } else {
            out += u'?';
            expected = 0;
        }
    }
    // Text that ends inside a sequence gets one question mark for the unfinished character.
    if (expected != 0)
        out += u'?';
}

std::string toUtf8(const std::u16string& text)
{
    std::string out;
    utf16ToUtf8(text.data(), static_cast<unsigned>(text.size()), out);
    return out;
}

std::u16string toWide(const std::string& text)
{
    std::u16string out;
    utf8ToUtf16(text.data(), static_cast<unsigned>(text.size()), out);
    return out;
}

} // namespace TQ2
