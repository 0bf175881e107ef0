#pragma once

#include <cstdint>
#include <cstring>

namespace vexlinklibrary::byteorder {

// The wire is big-endian; swapping is its own inverse, so one function serves
// both directions.
inline std::uint16_t swap16(std::uint16_t v)
{
    return static_cast<std::uint16_t>((v >> 8) | (v << 8));
}

inline std::uint32_t swap32(std::uint32_t v)
{
    return __builtin_bswap32(v);
}

inline std::uint64_t swap64(std::uint64_t v)
{
    return __builtin_bswap64(v);
}

constexpr bool hostIsBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

inline std::uint16_t toNetwork16(std::uint16_t v)
{
    return hostIsBigEndian ? v : swap16(v);
}

inline std::uint32_t toNetwork32(std::uint32_t v)
{
    return hostIsBigEndian ? v : swap32(v);
}

inline std::uint64_t toNetwork64(std::uint64_t v)
{
    return hostIsBigEndian ? v : swap64(v);
}

// Turns any arithmetic value of 1, 2, 4 or 8 bytes between host and network
// order in place (float and double through their bit patterns).
template <typename T> void swapInPlace(T& value)
{
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8, "unsupported width");
    if constexpr (sizeof(T) == 2) {
        std::uint16_t bits;
        std::memcpy(&bits, &value, 2);
        bits = toNetwork16(bits);
        std::memcpy(&value, &bits, 2);
    } else if constexpr (sizeof(T) == 4) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        bits = toNetwork32(bits);
        std::memcpy(&value, &bits, 4);
    } else if constexpr (sizeof(T) == 8) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, 8);
        bits = toNetwork64(bits);
        std::memcpy(&value, &bits, 8);
    }
}

} // namespace vexlinklibrary::byteorder
