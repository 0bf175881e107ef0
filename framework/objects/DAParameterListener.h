#pragma once

#include "definitions/DAParameterIndex.h"

#include <cstdint>

namespace TQ2 {

class DeviceAbstraction;
class DAParameterBase;

// Told when an element of a device-abstraction parameter changes.
class DAParameterListener
{
public:
    virtual ~DAParameterListener() = default;
    virtual void onParameterChange(
        DeviceAbstraction* abstraction, DAParameterBase* parameter, const DAParameterIndex& index)
        = 0;
};

} // namespace TQ2
