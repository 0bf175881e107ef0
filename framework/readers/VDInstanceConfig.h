#pragma once

#include "readers/ObjectInstanceConfig.h"

namespace TQ2 {

// A configured virtual device: an object instance of id 0 with its VD id.
class VDInstanceConfig : public ObjectInstanceConfig
{
public:
    // Only as the target of a stream read.
    VDInstanceConfig() = default;
    VDInstanceConfig(std::uint8_t vdId, std::uint16_t classId, const VexString& name, const VexObjectSettings& settings)
        : ObjectInstanceConfig(0, classId, name, settings)
        , m_vdId(vdId)
    { }

    std::uint8_t getVDId() const { return m_vdId; }

    // The object form, then the VD id as one byte.
    void write(VexStream& stream) const;
    void read(VexStream& stream);

    void writeXml(std::ostream& out, const std::string& indent) const;

private:
    std::uint8_t m_vdId = 0;
};

VexStream& operator<<(VexStream& stream, const VDInstanceConfig& config);
VexStream& operator>>(VexStream& stream, VDInstanceConfig& config);

} // namespace TQ2
