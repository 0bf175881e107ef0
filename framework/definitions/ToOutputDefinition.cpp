#include "definitions/ToOutputDefinition.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void ToOutputDefinition::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("ToOutputDefinition::instantiate");
}

VexString ToOutputDefinition::describe(const VexString&, const DAParameterIndex&)
{
    unbuilt("ToOutputDefinition::describe");
}

void ToOutputDefinition::writeToStream(VexStream&)
{
    unbuilt("ToOutputDefinition::writeToStream");
}

void ToOutputDefinition::readFromStream(VexStream&)
{
    unbuilt("ToOutputDefinition::readFromStream");
}

} // namespace TQ2
