#pragma once

#include "values/VexString.h"
#include "values/VexValue.h"

#include <cstdint>
#include <map>

namespace TQ2 {

// What an attribute asks of the class-level definition it was made from:
// its property values, which serve as defaults for the instance.
class IAttributeDefinition
{
public:
    virtual ~IAttributeDefinition() = default;
    // The definition id in its class description.
    virtual std::uint32_t getId() const = 0;
    virtual VexValue getProperty(const VexString& name, const VexValue& defaultValue) const = 0;
    virtual std::map<VexString, VexValue> getProperties() const = 0;
};

} // namespace TQ2
