#include "definitions/FromDADefinition.h"

#include "objects/VexObjectSettings.h"

namespace TQ2 {

void FromDADefinition::instantiate(VexObjectStructure& builder, std::int32_t, std::int32_t, std::int32_t xOffset,
    std::int32_t yOffset, MemberInfo& info, bool reevaluate)
{
    addElement(&VexObjectStructure::addFromDA, this, InstantiationCategory::LayoutFromDAs, builder, xOffset, yOffset,
        info, reevaluate);
}

// Unlike the other two DA elements, without a blank after the comma.
VexString FromDADefinition::describe(const VexString& text, const DAParameterIndex& index)
{
    return describeAs("From DA", text, index, ",");
}

} // namespace TQ2
