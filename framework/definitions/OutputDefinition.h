#pragma once

#include "definitions/DefinitionBase.h"

namespace TQ2 {

// An output port; state variables built inside belong to it.
class OutputDefinition : public DefinitionBase
{
public:
    std::uint32_t getKind() const override { return 9; }
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;
};

} // namespace TQ2
