#include "definitions/EnumDefinition.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void EnumDefinition::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("EnumDefinition::instantiate");
}

void EnumDefinition::writeToStream(VexStream&)
{
    unbuilt("EnumDefinition::writeToStream");
}

void EnumDefinition::readFromStream(VexStream&)
{
    unbuilt("EnumDefinition::readFromStream");
}

} // namespace TQ2
