#pragma once

#include "values/LocalObjectAddress.h"

#include <cstdint>

namespace TQ2 {

// An attribute inside one device.
class LocalAttributeAddress
{
public:
    LocalAttributeAddress() = default;
    LocalAttributeAddress(std::uint8_t vdId, std::uint32_t objectId, std::uint16_t attributeId)
        : objectAddress(vdId, objectId)
        , attributeId(attributeId)
    { }
    LocalAttributeAddress(const LocalObjectAddress& objectAddress, std::uint16_t attributeId)
        : objectAddress(objectAddress)
        , attributeId(attributeId)
    { }

    // By VD, then object, then attributeId, all unsigned.
    bool operator<(const LocalAttributeAddress& other) const
    {
        if (objectAddress != other.objectAddress)
            return objectAddress < other.objectAddress;
        return attributeId < other.attributeId;
    }

    // The attributeId first, then the object address.
    void writeToStream(VexStream& stream) const;
    void readFromStream(VexStream& stream);

    LocalObjectAddress objectAddress;
    std::uint16_t attributeId = 0;
};

VexStream& operator<<(VexStream& stream, const LocalAttributeAddress& address);
VexStream& operator>>(VexStream& stream, LocalAttributeAddress& address);

} // namespace TQ2
