#include "definitions/LayoutDefinition.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void LayoutDefinition::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("LayoutDefinition::instantiate");
}

void LayoutDefinition::writeToStream(VexStream&)
{
    unbuilt("LayoutDefinition::writeToStream");
}

void LayoutDefinition::readFromStream(VexStream&)
{
    unbuilt("LayoutDefinition::readFromStream");
}

} // namespace TQ2
