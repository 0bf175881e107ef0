#include "definitions/IfDefinition.h"

#include "values/Unbuilt.h"

namespace TQ2 {

bool IfDefinition::findSVById(std::uint16_t, MemberInfo&)
{
    unbuilt("IfDefinition::findSVById");
}

bool IfDefinition::findSVByName(const VexString&, std::uint32_t&)
{
    unbuilt("IfDefinition::findSVByName");
}

void IfDefinition::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("IfDefinition::instantiate");
}

void IfDefinition::writeToStream(VexStream&)
{
    unbuilt("IfDefinition::writeToStream");
}

void IfDefinition::readFromStream(VexStream&)
{
    unbuilt("IfDefinition::readFromStream");
}

} // namespace TQ2
