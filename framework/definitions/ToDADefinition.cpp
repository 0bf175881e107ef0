#include "definitions/ToDADefinition.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void ToDADefinition::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("ToDADefinition::instantiate");
}

VexString ToDADefinition::describe(const VexString&, const DAParameterIndex&)
{
    unbuilt("ToDADefinition::describe");
}

void ToDADefinition::writeToStream(VexStream&)
{
    unbuilt("ToDADefinition::writeToStream");
}

void ToDADefinition::readFromStream(VexStream&)
{
    unbuilt("ToDADefinition::readFromStream");
}

} // namespace TQ2
