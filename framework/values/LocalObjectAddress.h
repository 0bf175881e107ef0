#pragma once

#include <cstdint>

namespace TQ2 {

class NetObjectAddress;
class VexStream;

// An object inside one device: VD id and object id (24 significant bits).
class LocalObjectAddress
{
public:
    LocalObjectAddress() = default;
    LocalObjectAddress(std::uint8_t vdId, std::uint32_t objectId)
        : vdId(vdId)
        , objectId(objectId)
    { }
    // VD id in bits 31..24, object id in bits 23..0.
    explicit LocalObjectAddress(std::uint32_t packed)
        : vdId(static_cast<std::uint8_t>(packed >> 24))
        , objectId(packed & 0xFFFFFF)
    { }
    LocalObjectAddress(const NetObjectAddress& address);

    bool operator==(const LocalObjectAddress& other) const { return vdId == other.vdId && objectId == other.objectId; }
    bool operator!=(const LocalObjectAddress& other) const { return !(*this == other); }
    bool operator<(const LocalObjectAddress& other) const
    {
        return vdId != other.vdId ? vdId < other.vdId : objectId < other.objectId;
    }

    void writeToStream(VexStream& stream) const;
    void readFromStream(VexStream& stream);

    std::uint8_t vdId = 0;
    std::uint32_t objectId = 0;
};

} // namespace TQ2
