/*
 * Applies typed backspaces: each erases the character kept before it, so "ab\bc" becomes "ac"; a
 * leading one vanishes.
 */
#include "wire/CommandLineParser.h"

namespace Vexlink3 {

std::string CommandLineParser::EditBackspaces(const std::string& text)
{
    std::string output;
    output.reserve(text.size());
    for (char c : text) {
        if (c != '\b')
            output += c;
        else if (!output.empty())
            output.pop_back();
    }
    return output;
}

} // namespace Vexlink3
