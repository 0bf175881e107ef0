#include "definitions/BindingDefinition.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void BindingDefinition::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("BindingDefinition::instantiate");
}

void BindingDefinition::writeToStream(VexStream&)
{
    unbuilt("BindingDefinition::writeToStream");
}

void BindingDefinition::readFromStream(VexStream&)
{
    unbuilt("BindingDefinition::readFromStream");
}

} // namespace TQ2
