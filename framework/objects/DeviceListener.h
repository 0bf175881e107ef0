#pragma once

#include "values/GlobalAddress.h"

namespace TQ2 {

class Device;
class SVBase;
class VD;
class VexObject;

// Told of every state-variable change that reaches a device.
class DeviceListener
{
public:
    virtual ~DeviceListener() = default;
    virtual void onSVChange(
        Device& device, VD* vd, VexObject* object, SVBase* sv, bool changed, const GlobalAddress& requester)
        = 0;
};

} // namespace TQ2
