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

} // namespace TQ2
