/*
 * Hands building, writing and reading of an input definition to unbuilt, giving it the method's
 * own name and using none of the arguments.
 */
#include "definitions/InputDefinition.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void InputDefinition::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("InputDefinition::instantiate");
}

void InputDefinition::writeToStream(VexStream&)
{
    unbuilt("InputDefinition::writeToStream");
}

void InputDefinition::readFromStream(VexStream&)
{
    unbuilt("InputDefinition::readFromStream");
}

} // namespace TQ2
