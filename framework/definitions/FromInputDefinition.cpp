#include "definitions/FromInputDefinition.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void FromInputDefinition::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("FromInputDefinition::instantiate");
}

VexString FromInputDefinition::describe(const VexString&, const DAParameterIndex&)
{
    unbuilt("FromInputDefinition::describe");
}

void FromInputDefinition::writeToStream(VexStream&)
{
    unbuilt("FromInputDefinition::writeToStream");
}

void FromInputDefinition::readFromStream(VexStream&)
{
    unbuilt("FromInputDefinition::readFromStream");
}

} // namespace TQ2
