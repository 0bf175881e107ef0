#pragma once

#include <string>
#include <string_view>

namespace TQ2 {

// What a law reads from a typed text: a number and the unit word after it.
struct NumberAndUnit
{
    double number = 0.0;
    // Points into the text read (or a literal).
    std::string_view unit;
};

// Reads a number as a classic-locale text stream extracts a double (0 when
// none) and the following white-space-delimited word of at most 19
// characters (empty when the number could not be read or ended the text).
NumberAndUnit readNumberAndUnit(std::string_view text);

// The next white-space-delimited word of at most 19 characters from p.
std::string_view readWord(const char*& p, const char* end);

// A blank goes before the first character that is none of "0123456789.+-"
// when a numeral comes before it and it is not a blank ("1.5kHz" reads as
// "1.5 kHz"). The whole text "-inf" is minus infinity with the word "-inf".
NumberAndUnit readLawText(std::string_view text);

// Reads a double the way a classic-locale stream extraction does, from p
// (leading white space skipped); advances p past what it took. False (value
// 0) when no number could be read.
bool extractDouble(const char*& p, const char* end, double& value);

} // namespace TQ2
