/*
 * Converts between protocol text and numbers, byte buffers, tokens and IPv4 addresses, and folds
 * case and trims blanks. Nothing here depends on the process locale: numbers go through to_chars
 * or a classic-locale stream, and letters are folded as ASCII. Numeric and address readers report
 * bad input as 0, and just the pointer form of ParseIPv4 also tells failure apart by its return
 * value.
 */
#include "wire/Conversions.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

namespace Vexlink3 {

namespace {

template <typename T> std::string IntegerText(T value)
{
    // The longest 64-bit text has 20 characters, sign included, so to_chars cannot run out of
    // room.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Reads like a classic-locale stream: leading blanks skipped, then a number.
template <typename T> T ReadClassic(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T value {};
    stream >> value;
    // An out-of-range number also fails the stream: "70000" read as unsigned short gives 0, not
    // the clamped 65535.
    return stream.fail() ? T {} : value;
}

} // namespace

std::string ToString(double value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    // Default stream precision keeps six significant digits, so 1234567.0 is written as
    // "1.23457e+06".
    stream << value;
    return stream.str();
}

std::string ToString(std::uint32_t value)
{
    return IntegerText(value);
}

std::string ToString(std::uint16_t value)
{
    return IntegerText(value);
}

std::string ToString(std::int64_t value)
{
    return IntegerText(value);
}

template <> double FromString<double>(const std::string& text)
{
    return ReadClassic<double>(text);
}

template <> unsigned short FromString<unsigned short>(const std::string& text)
{
    return ReadClassic<unsigned short>(text);
}

template <> unsigned long long FromString<unsigned long long>(const std::string& text)
{
    return ReadClassic<unsigned long long>(text);
}

int ParseTransportMask(const std::string& text)
{
    const std::string lower = ToLowerClassic(text);
    if (lower == "udp")
        return TransportUdp;
    if (lower == "tcp")
        return TransportTcp;
    // An empty or unknown text selects every transport, the console included.
    return TransportAll;
}

std::string EscapeCharacters(const char* text, char escape, char special)
{
    std::string result;
    if (text == nullptr)
        return result;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == escape || *c == special)
            result += escape;
        result += *c;
    }
    return result;
}

std::vector<std::uint8_t> TextBytes(std::string_view text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::uint8_t> StringToBuffer(const std::string& text, bool appendLineFeed)
{
    // Up to the first NUL, as a C string would be sent.
    const std::size_t length = text.find('\0') == std::string::npos ? text.size() : text.find('\0');
    std::vector<std::uint8_t> buffer;
    // One byte more than the text leaves room for the line feed without a second allocation.
    buffer.reserve(length + 1);
    buffer.assign(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    if (appendLineFeed)
        buffer.push_back('\n');
    return buffer;
}

void SplitTokens(const std::string& text, char separator, std::vector<std::string>& tokens)
{
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t end = text.find(separator, position);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > position)
            tokens.emplace_back(text, position, stop - position);
        // Steps over the separator; after the last piece this lies past the end, which stops the
        // loop. "a,,b" gives "a" and "b".
        position = stop + 1;
    }
}

bool ParseIPv4(const char* text, std::uint32_t& result)
{
    result = 0;
    if (text == nullptr)
        return false;
    std::uint32_t address = 0;
    int pieces = 0;
    const char* c = text;
    for (;;) {
        // One to three digits, at most 255.
        unsigned value = 0;
        int digits = 0;
        // Reads up to a fourth digit so that the check below can refuse it, while the value stays
        // far too small to overflow.
        while (*c >= '0' && *c <= '9' && digits < 4) {
            value = value * 10 + static_cast<unsigned>(*c - '0');
            ++digits;
            ++c;
        }
        if (digits == 0 || digits > 3 || value > 255)
            return false;
        address = (address << 8) | value;
        if (++pieces == 4)
            break;
        if (*c++ != '.')
            return false;
    }
    if (*c != '\0')
        return false;
    result = address;
    return true;
}

std::uint32_t ParseIPv4(const std::string& text)
{
    std::uint32_t result = 0;
    ParseIPv4(text.c_str(), result);
    return result;
}

void IPv4ToString(std::uint32_t address, std::string& text)
{
    text = IntegerText(address >> 24) + '.' + IntegerText((address >> 16) & 0xFFu) + '.'
        + IntegerText((address >> 8) & 0xFFu) + '.' + IntegerText(address & 0xFFu);
}

std::string IPv4ToString(std::uint32_t address)
{
    std::string text;
    IPv4ToString(address, text);
    return text;
}

std::string ToLowerClassic(const std::string& text)
{
    std::string result(text);
    for (char& c : result)
        c = LowerAscii(c);
    return result;
}

// The view points into this object's own buffer, or into the heap string for names over 96
// characters, which is why the class cannot be copied.
LowerCaseKey::LowerCaseKey(std::string_view name)
{
    if (name.size() > sizeof m_buffer) {
        m_heap = ToLowerClassic(std::string(name));
        m_view = m_heap;
        return;
    }
    if (name.size() < 8) {
        for (std::size_t i = 0; i < name.size(); ++i)
            m_buffer[i] = LowerAscii(name[i]);
    } else {
        // Eight characters at a time, the last eight overlapping the word
        // before: a letter A-Z gains the 0x20 bit, every other byte (those
        // from 0x80 included) stays as it is.
        const auto lowerWord = [&](std::size_t at) {
            constexpr std::uint64_t ones = 0x0101010101010101u;
            std::uint64_t word = 0;
            std::memcpy(&word, name.data() + at, 8);
            // With the top bits cleared, no byte's sum exceeds 0x7F + 0x3F = 0xBE, so nothing
            // carries into the neighbouring byte.
            const std::uint64_t low = word & (0x7F * ones);
            const std::uint64_t fromA = low + (0x80 - 'A') * ones; // high bit: >= 'A'
            const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * ones; // high bit: > 'Z'
            // For 'G' (0x47) the sums are 0x86 and 0x6C: their high bits differ, and that bit
            // shifted by two is 0x20, giving 'g' (0x67). Masking with ~word leaves out bytes from
            // 0x80 up.
            word |= ((fromA ^ pastZ) & ~word & (0x80 * ones)) >> 2;
            std::memcpy(m_buffer + at, &word, 8);
        };
        // For 19 characters the words start at 0 and 8, and the final one at 11. Each reads from
        // name, not the buffer, so the overlap is written twice with the same result.
        for (std::size_t at = 0; at + 8 < name.size(); at += 8)
            lowerWord(at);
        lowerWord(name.size() - 8);
    }
    m_view = std::string_view(m_buffer, name.size());
}

bool EqualsNoCase(const char* a, std::size_t aLength, const char* b, std::size_t bLength)
{
    if (aLength != bLength)
        return false;
    for (std::size_t i = 0; i < aLength; ++i) {
        // Equal bytes skip the folding; lengths are explicit, so a NUL is compared like other
        // characters.
        if (a[i] != b[i] && LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

std::string Trim(const std::string& text)
{
    std::string result(text);
    TrimInPlace(result);
    return result;
}

void TrimBlanks(std::string& text)
{
    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    std::size_t begin = 0;
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    // The tail goes first, while end is still a valid index; a text of blanks alone has end 0 and
    // becomes empty.
    if (end < text.size())
        text.erase(end);
    if (begin > 0)
        text.erase(0, begin);
}

} // namespace Vexlink3
