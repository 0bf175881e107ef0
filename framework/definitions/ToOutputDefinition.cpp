/*
 * Hands a signal to an output port to the builder's addToOutput under the LayoutToOutputs
 * category, without any position offsets, and supplies its descriptive text.
 */
#include "definitions/ToOutputDefinition.h"

#include "objects/VexObjectSettings.h"

namespace TQ2 {

void ToOutputDefinition::instantiate(VexObjectStructure& builder, std::int32_t, std::int32_t, std::int32_t,
    std::int32_t, MemberInfo& info, bool reevaluate)
{
    addElement(
        &VexObjectStructure::addToOutput, this, InstantiationCategory::LayoutToOutputs, builder, info, reevaluate);
}

VexString ToOutputDefinition::describe(const VexString& text, const DAParameterIndex&)
{
    return describeAs("To output", text);
}

} // namespace TQ2
