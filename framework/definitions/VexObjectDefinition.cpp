#include "definitions/VexObjectDefinition.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void VexObjectDefinition::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("VexObjectDefinition::instantiate");
}

void VexObjectDefinition::writeToStream(VexStream&)
{
    unbuilt("VexObjectDefinition::writeToStream");
}

void VexObjectDefinition::readFromStream(VexStream&)
{
    unbuilt("VexObjectDefinition::readFromStream");
}

} // namespace TQ2
