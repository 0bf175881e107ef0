#pragma once

#include "definitions/DAParameterIndex.h"

#include <cstdint>

namespace TQ2 {

// What a binding names: the state variable and the device-abstraction element it follows.
class SVBindingInfo
{
public:
    std::uint16_t getSvId() const;
    std::uint32_t getDAId() const;
    DAParameterIndex getIndex() const;
};

} // namespace TQ2
