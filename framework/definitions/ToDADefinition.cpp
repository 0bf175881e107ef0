/*
 * Hands a signal into a device abstraction's input port to the builder's addToDA, under the
 * LayoutToDAs category and with its position offsets, and supplies its descriptive text.
 */
#include "definitions/ToDADefinition.h"

#include "objects/VexObjectSettings.h"

namespace TQ2 {

void ToDADefinition::instantiate(VexObjectStructure& builder, std::int32_t, std::int32_t, std::int32_t xOffset,
    std::int32_t yOffset, MemberInfo& info, bool reevaluate)
{
    addElement(&VexObjectStructure::addToDA, this, InstantiationCategory::LayoutToDAs, builder, xOffset, yOffset, info,
        reevaluate);
}

VexString ToDADefinition::describe(const VexString& text, const DAParameterIndex& index)
{
    return describeAs("To DA", text, index, ", ");
}

} // namespace TQ2
