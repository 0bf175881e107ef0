/*
 * Wraps a 32-bit code so that it compares as an unsigned number, with 0xFFFFFFFF ordered above
 * every other code.
 */
#pragma once

#include <cstdint>

namespace TQ2 {

// An unsigned 32-bit error code.
class VexError
{
public:
    VexError() = default;
    // Not explicit, so a plain integer converts where a VexError is expected; -1 becomes
    // 4294967295.
    VexError(std::uint32_t c)
        : code(c)
    { }

    std::uint32_t code = 0;
};

inline bool operator==(const VexError& a, const VexError& b)
{
    return a.code == b.code;
}
inline bool operator!=(const VexError& a, const VexError& b)
{
    return a.code != b.code;
}
inline bool operator<(const VexError& a, const VexError& b)
{
    return a.code < b.code;
}
inline bool operator<=(const VexError& a, const VexError& b)
{
    return a.code <= b.code;
}
inline bool operator>(const VexError& a, const VexError& b)
{
    return a.code > b.code;
}
inline bool operator>=(const VexError& a, const VexError& b)
{
    return a.code >= b.code;
}

} // namespace TQ2
