#pragma once

#include "values/LocalObjectAddress.h"

#include <cstdint>

namespace TQ2 {

// A device abstraction inside one device.
class LocalDAAddress
{
public:
    LocalDAAddress() = default;
    LocalDAAddress(std::uint8_t vdId, std::uint32_t objectId, std::uint32_t daId)
        : objectAddress(vdId, objectId)
        , daId(daId)
    { }
    LocalDAAddress(const LocalObjectAddress& objectAddress, std::uint32_t daId)
        : objectAddress(objectAddress)
        , daId(daId)
    { }

    // By VD, then object, then daId, all unsigned.
    bool operator<(const LocalDAAddress& other) const
    {
        if (objectAddress != other.objectAddress)
            return objectAddress < other.objectAddress;
        return daId < other.daId;
    }

    // The daId first, then the object address.
    void writeToStream(VexStream& stream) const;
    void readFromStream(VexStream& stream);

    LocalObjectAddress objectAddress;
    std::uint32_t daId = 0;
};

VexStream& operator<<(VexStream& stream, const LocalDAAddress& address);
VexStream& operator>>(VexStream& stream, LocalDAAddress& address);

} // namespace TQ2
