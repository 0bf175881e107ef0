#pragma once

#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

// The parsed values of one attribute element, held while a description reader
// checks them and before it makes the definition from them.
class IAttributeContainer
{
public:
    IAttributeContainer() = default;
    virtual ~IAttributeContainer() = default;

    // TQ2Exception "Attribute ID: <id>, not all resources provided" without a
    // name or an element name.
    virtual void validate(bool valueGiven);

    std::uint16_t attributeId = 0;
    VexString name;
    // The element that declared the attribute, such as "UByteAttribute".
    VexString elementName;
};

} // namespace TQ2
