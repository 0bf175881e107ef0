/*
 * Declares a conditional block that adds no ids, indexes or names of its own. The condition is
 * held by the base through setCondition and tested at build time, and both lookups are passed to
 * the members.
 */
#pragma once

#include "definitions/StructureMember.h"

namespace TQ2 {

// Builds its members only when its Condition holds.
class IfDefinition : public StructureMember
{
public:
    IfDefinition() = default;
    explicit IfDefinition(const VexString& condition) { setCondition(condition); }

    std::uint32_t getKind() const override { return 2; }
    bool findSVById(std::uint16_t svId, MemberInfo& info) override;
    bool findSVByName(const VexString& name, std::uint32_t& svId) override;
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
};

} // namespace TQ2
