#include "definitions/LayoutDADefinition.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void LayoutDADefinition::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("LayoutDADefinition::instantiate");
}

VexString LayoutDADefinition::describe(const VexString&, const DAParameterIndex&)
{
    unbuilt("LayoutDADefinition::describe");
}

void LayoutDADefinition::writeToStream(VexStream&)
{
    unbuilt("LayoutDADefinition::writeToStream");
}

void LayoutDADefinition::readFromStream(VexStream&)
{
    unbuilt("LayoutDADefinition::readFromStream");
}

} // namespace TQ2
