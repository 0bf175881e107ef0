#pragma once

#include "values/LocalObjectAddress.h"

#include <cstdint>

namespace TQ2 {

// A state variable inside one device; the key of a scene's stored values.
class LocalSVAddress
{
public:
    LocalSVAddress() = default;
    LocalSVAddress(std::uint8_t vdId, std::uint32_t objectId, std::uint16_t svId)
        : objectAddress(vdId, objectId)
        , svId(svId)
    { }
    LocalSVAddress(const LocalObjectAddress& objectAddress, std::uint16_t svId)
        : objectAddress(objectAddress)
        , svId(svId)
    { }

    // By VD, then object, then svId, all unsigned.
    bool operator<(const LocalSVAddress& other) const
    {
        if (objectAddress != other.objectAddress)
            return objectAddress < other.objectAddress;
        return svId < other.svId;
    }
    bool operator==(const LocalSVAddress& other) const
    {
        return objectAddress == other.objectAddress && svId == other.svId;
    }

    // The svId first, then the object address.
    void writeToStream(VexStream& stream) const;
    void readFromStream(VexStream& stream);

    LocalObjectAddress objectAddress;
    std::uint16_t svId = 0;
};

VexStream& operator<<(VexStream& stream, const LocalSVAddress& address);
VexStream& operator>>(VexStream& stream, LocalSVAddress& address);

} // namespace TQ2
