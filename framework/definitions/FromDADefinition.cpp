#include "definitions/FromDADefinition.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void FromDADefinition::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("FromDADefinition::instantiate");
}

VexString FromDADefinition::describe(const VexString&, const DAParameterIndex&)
{
    unbuilt("FromDADefinition::describe");
}

void FromDADefinition::writeToStream(VexStream&)
{
    unbuilt("FromDADefinition::writeToStream");
}

void FromDADefinition::readFromStream(VexStream&)
{
    unbuilt("FromDADefinition::readFromStream");
}

} // namespace TQ2
