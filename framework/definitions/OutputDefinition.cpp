/*
 * Builds an output port by passing the builder's output-port operation to the shared buildPort,
 * which brackets the children between an opening and a closing call.
 */
#include "definitions/OutputDefinition.h"

#include "objects/VexObjectSettings.h"

namespace TQ2 {

void OutputDefinition::instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
    std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate)
{
    buildPort(&VexObjectStructure::buildOutputPort, this, InstantiationCategory::OutputPorts, builder,
        InstanceOffsets { svIdOffset, daIdOffset, xOffset, yOffset }, info, reevaluate);
}

} // namespace TQ2
