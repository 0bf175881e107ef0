#pragma once

#include "definitions/DeviceAbstractionInterface.h"

namespace TQ2 {

// The built-in type of the system's signal sources: one output port per channel.
class DA_SystemSourcesInterface : public DeviceAbstractionInterface
{
public:
    static constexpr std::uint32_t typeId = 65000;

    DA_SystemSourcesInterface();
};

} // namespace TQ2
