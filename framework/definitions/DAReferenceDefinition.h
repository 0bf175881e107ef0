#pragma once

#include "definitions/DeviceAbstractionDefinition.h"

namespace TQ2 {

// Enters a device abstraction of the object or of a parent object under its own id and name.
class DAReferenceDefinition : public DeviceAbstractionDefinition
{
public:
    std::uint32_t getKind() const override { return 5; }
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;
};

} // namespace TQ2
