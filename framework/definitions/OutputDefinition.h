#pragma once

#include "definitions/PortDefinition.h"

namespace TQ2 {

// An output port; state variables built inside belong to it.
class OutputDefinition : public PortDefinition
{
public:
    OutputDefinition() = default;
    OutputDefinition(const VexString& name, std::uint32_t portType)
        : PortDefinition(name, portType)
    { }

    std::uint32_t getKind() const override { return 9; }
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
};

} // namespace TQ2
