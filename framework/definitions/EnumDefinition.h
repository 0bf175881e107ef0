#pragma once

#include "definitions/StructureMember.h"

namespace TQ2 {

// One enumeration text for the state variable or attribute being built.
class EnumDefinition : public StructureMember
{
public:
    std::uint32_t getKind() const override { return 16; }
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;
};

} // namespace TQ2
