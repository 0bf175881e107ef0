#pragma once

#include <cstdint>

namespace TQ2 {

// The flag word of a device-abstraction parameter, as its definition hands it on.
enum DAParameterFlags : std::uint32_t
{
    // The value comes from the device; reading an element requests a read.
    DAParameterSensor = 0x01,
    // Marks a parameter for test access; nothing reads it.
    DAParameterTest = 0x02,
    // Every set refreshes the device abstraction, changed or not (the lock counter).
    DAParameterLock = 0x04,
    // Sets never refresh and are not reported upward.
    DAParameterUnreported = 0x08,
    DAParameterInputPort = 0x10,
    DAParameterOutputPort = 0x20
};

} // namespace TQ2
