#pragma once

#include <ostream>
#include <string>

namespace TQ2 {

// UTF-8 text. Wide (UTF-16) text is converted on entry.
class VexString : public std::string
{
public:
    VexString() = default;
    VexString(const char* text)
        : std::string(text)
    { }
    VexString(const char* text, std::size_t length)
        : std::string(text, length)
    { }
    VexString(const std::string& text)
        : std::string(text)
    { }
    VexString(std::string&& text)
        : std::string(std::move(text))
    { }
    VexString(const char16_t* text);
    VexString(const std::u16string& text);

    // ASCII letters only, as the classic locale does; bytes of multi-byte
    // sequences stay.
    void toLower();
    void toUpper();
};

// Appends one code point as UTF-8 ("?" above U+10FFFF).
void appendUtf8(unsigned codePoint, std::string& out);
void utf16ToUtf8(const char16_t* units, unsigned count, std::string& out);
void utf8ToUtf16(const char* bytes, unsigned length, std::u16string& out);
std::string toUtf8(const std::u16string& text);
std::u16string toWide(const std::string& text);

} // namespace TQ2
