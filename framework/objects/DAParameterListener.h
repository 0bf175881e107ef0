#pragma once

#include "values/DAParameterIndex.h"

namespace TQ2 {

class DAParameterBase;

// Told after every set of an element of a device-abstraction parameter,
// whether or not the value changed. Listeners are never deleted through this
// interface.
class DAParameterListener
{
public:
    virtual void onParameterChange(DAParameterBase& parameter, const DAParameterIndex& element, bool changed) = 0;

protected:
    ~DAParameterListener() = default;
};

} // namespace TQ2
