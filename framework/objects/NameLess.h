#pragma once

#include <string>

namespace TQ2 {

// The order of the object model's name tables (children, SV names): length
// first, then bytes, so a shorter name sorts before any longer one.
struct NameLess
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
};

// A name as lookups that ignore case compare it: ASCII capitals lowered
// byte by byte.
inline std::string lowered(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace TQ2
