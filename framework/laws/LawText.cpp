#include "laws/LawText.h"

#include "values/ValueText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace TQ2 {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool extractDouble(const char*& p, const char* end, double& value)
{
    value = 0.0;
    while (p < end && isSpace(*p))
        ++p;
    // Take what the stream's number grammar accepts: sign, digits with one
    // point, then an exponent once a digit was seen.
    const char* const start = p;
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    bool digits = false;
    bool point = false;
    while (p < end && (isDigit(*p) || (*p == '.' && !point))) {
        if (*p == '.')
            point = true;
        else
            digits = true;
        ++p;
    }
    if (digits && p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        while (p < end && isDigit(*p))
            ++p;
    }
    // What was taken must convert whole, as the stream demands.
    const char* first = start;
    const char* last = p;
    const bool negative = first < last && *first == '-';
    if (first < last && (*first == '+' || *first == '-'))
        ++first;
    if (first == last)
        return false;
    double v = 0.0;
    const auto result = std::from_chars(first, last, v, std::chars_format::general);
    if (result.ptr != last || (result.ec != std::errc() && result.ec != std::errc::result_out_of_range))
        return false;
    if (result.ec == std::errc()) {
        value = negative ? -v : v;
        return true;
    }
    value = decimalToDouble(start, static_cast<std::size_t>(last - start));
    if (std::isinf(value)) {
        // Out of range: the largest value, and the read fails.
        value = value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
        return false;
    }
    return true;
}

std::string_view readWord(const char*& p, const char* end)
{
    while (p < end && isSpace(*p))
        ++p;
    const char* word = p;
    while (p < end && !isSpace(*p) && p - word < 19)
        ++p;
    return std::string_view(word, static_cast<std::size_t>(p - word));
}

namespace {

// The number and word of text, as read from a copy with a blank inserted at
// `split` (npos: none), without making the copy.
NumberAndUnit readSplit(std::string_view text, std::size_t split)
{
    NumberAndUnit out;
    const char* p = text.data();
    const char* const end = p + text.size();
    const char* const blank = split == std::string_view::npos ? p : p + split;
    // Nothing before the blank is white space, so the number cannot pass it.
    const char* numberEnd = p < blank ? blank : end;
    if (!extractDouble(p, numberEnd, out.number))
        return out;
    if (p < blank) {
        const char* wordEnd = blank - p > 19 ? p + 19 : blank;
        out.unit = std::string_view(p, static_cast<std::size_t>(wordEnd - p));
    } else {
        out.unit = readWord(p, end);
    }
    return out;
}

} // namespace

NumberAndUnit readNumberAndUnit(std::string_view text)
{
    return readSplit(text, std::string_view::npos);
}

NumberAndUnit readLawText(std::string_view text)
{
    if (text == "-inf")
        return NumberAndUnit { -std::numeric_limits<double>::infinity(), "-inf" };
    const std::size_t digit = text.find_first_of("0123456789");
    const std::size_t other = text.find_first_not_of("0123456789.+-");
    if (digit != std::string_view::npos && other != std::string_view::npos && digit < other && text[other] != ' ')
        return readSplit(text, other);
    return readNumberAndUnit(text);
}

} // namespace TQ2
