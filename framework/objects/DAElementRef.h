#pragma once

#include "values/DAParameterIndex.h"

#include <cstdint>

namespace TQ2 {

// One element of a device-abstraction parameter named from outside the
// device abstraction: DA id, parameter id and the element's index.
struct DAElementRef
{
    DAElementRef() = default;
    DAElementRef(std::uint32_t daId, std::uint32_t parameterId, const DAParameterIndex& index)
        : daId(daId)
        , parameterId(parameterId)
        , index(index)
    { }

    // By DA, then parameter, then x, then y.
    bool operator<(const DAElementRef& other) const;
    bool operator==(const DAElementRef& other) const
    {
        return daId == other.daId && parameterId == other.parameterId && index.x == other.index.x
            && index.y == other.index.y;
    }

    std::uint32_t daId = 0;
    std::uint32_t parameterId = 0;
    DAParameterIndex index;
};

} // namespace TQ2
