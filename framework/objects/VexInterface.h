#pragma once

#include "values/GlobalAddress.h"
#include "values/LocalAttributeAddress.h"
#include "values/LocalSVAddress.h"
#include "values/VexString.h"
#include "values/VexValue.h"

#include <cstdint>

namespace TQ2 {

class Device;
class VexInterfaceDebugAssertion;

// The flat entry to one device's object tree for callers that hold addresses.
class VexInterface
{
public:
    Device& getDevice() const;
    VexValue getSvValue(const LocalSVAddress& address, const GlobalAddress& requester);
    void setSvValue(const LocalSVAddress& address, const VexValue& value, const GlobalAddress& requester);
    VexValue getAttributeValue(const LocalAttributeAddress& address, const GlobalAddress& requester);
    void setAttributeValue(const LocalAttributeAddress& address, const VexValue& value, const GlobalAddress& requester);
};

} // namespace TQ2
