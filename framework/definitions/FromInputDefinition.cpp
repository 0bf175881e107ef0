/*
 * Adds an input port's signal to the object being built and words it for descriptions, leaving the
 * work to inherited helpers.
 */
#include "definitions/FromInputDefinition.h"

#include "objects/VexObjectSettings.h"

namespace TQ2 {

void FromInputDefinition::instantiate(VexObjectStructure& builder, std::int32_t, std::int32_t, std::int32_t,
    std::int32_t, MemberInfo& info, bool reevaluate)
{
    // The four offsets go unused; only the naming state and the flag travel on.
    addElement(
        &VexObjectStructure::addFromInput, this, InstantiationCategory::LayoutFromInputs, builder, info, reevaluate);
}

VexString FromInputDefinition::describe(const VexString& text, const DAParameterIndex&)
{
    return describeAs("From input", text);
}

} // namespace TQ2
