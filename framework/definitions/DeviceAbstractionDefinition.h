#pragma once

#include "definitions/DefinitionBase.h"

namespace TQ2 {

// Creates, reuses or shares a device abstraction of the object being built.
class DeviceAbstractionDefinition : public DefinitionBase
{
public:
    std::uint32_t getKind() const override { return 4; }
    VexValue getVariable(const VexString& name) override;
    bool hasVariable(const VexString& name) override;
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;
};

} // namespace TQ2
