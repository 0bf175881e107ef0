#include "definitions/OutputDefinition.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void OutputDefinition::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("OutputDefinition::instantiate");
}

void OutputDefinition::writeToStream(VexStream&)
{
    unbuilt("OutputDefinition::writeToStream");
}

void OutputDefinition::readFromStream(VexStream&)
{
    unbuilt("OutputDefinition::readFromStream");
}

} // namespace TQ2
