#pragma once

#include "definitions/DAParameterIndex.h"
#include "values/GlobalAddress.h"

#include <cstdint>

namespace TQ2 {

class DeviceAbstraction;
class DAParameterBase;
class SVBase;

// Keeps a state variable and a device-abstraction element equal.
class SVBinding
{
public:
    virtual ~SVBinding() = default;
    void bind(SVBase* sv, DeviceAbstraction* abstraction, DAParameterBase* parameter, const DAParameterIndex& index);
    void unbind();
    void svChanged(const GlobalAddress& requester);
    void parameterChanged();
    void requestSensorRead();
};

} // namespace TQ2
