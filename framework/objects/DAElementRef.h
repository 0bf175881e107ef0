#pragma once

#include "definitions/DAParameterIndex.h"
#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

class DeviceAbstraction;
class DAParameterBase;

// Names one element of a device-abstraction parameter from outside the device abstraction.
class DAElementRef
{
public:
    DAParameterBase* getParameter() const;
    DAParameterIndex getIndex() const;
};

} // namespace TQ2
