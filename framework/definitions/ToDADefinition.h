#pragma once

#include "definitions/StructureMember.h"

namespace TQ2 {

// Layout element: signal into a device-abstraction input.
class ToDADefinition : public StructureMember
{
public:
    std::uint32_t getKind() const override { return 14; }
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    VexString describe(const VexString& text, const DAParameterIndex& index) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;
};

} // namespace TQ2
