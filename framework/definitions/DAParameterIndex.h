#pragma once

#include <cstdint>

namespace TQ2 {

// The element of a device-abstraction parameter: column x, row y.
struct DAParameterIndex
{
    DAParameterIndex() = default;
    DAParameterIndex(std::uint32_t x, std::uint32_t y)
        : x(x)
        , y(y)
    { }

    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

} // namespace TQ2
