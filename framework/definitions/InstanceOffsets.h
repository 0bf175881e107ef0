#pragma once

#include <cstdint>

namespace TQ2 {

// The four offsets carried down the instantiation walk.
struct InstanceOffsets
{
    std::int32_t svId = 0;
    std::int32_t daId = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

} // namespace TQ2
