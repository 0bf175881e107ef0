/*
 * Builds a block of members under a condition and searches the same members by id or name. The
 * searches do not evaluate the condition, so a match does not prove that the member was built.
 */
#include "definitions/IfDefinition.h"

namespace TQ2 {

bool IfDefinition::findSVById(std::uint16_t svId, MemberInfo& info)
{
    for (const auto& child : getMembers()) {
        if (child->findSVById(svId, info))
            return true;
    }
    return false;
}

bool IfDefinition::findSVByName(const VexString& name, std::uint32_t& svId)
{
    for (const auto& child : getMembers()) {
        if (child->findSVByName(name, svId))
            return true;
    }
    return false;
}

void IfDefinition::instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
    std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate)
{
    if (!evaluateCondition(reevaluate))
        return;
    // Naming changes made for these members stay in the copy and do not reach later siblings.
    MemberInfo copy(info);
    InstanceOffsets offsets { svIdOffset, daIdOffset, xOffset, yOffset };
    expandChildren(builder, offsets, InstanceOffsets {}, copy);
}

} // namespace TQ2
