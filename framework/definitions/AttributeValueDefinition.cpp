#include "definitions/AttributeValueDefinition.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void AttributeValueDefinition::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("AttributeValueDefinition::instantiate");
}

void AttributeValueDefinition::writeToStream(VexStream&)
{
    unbuilt("AttributeValueDefinition::writeToStream");
}

void AttributeValueDefinition::readFromStream(VexStream&)
{
    unbuilt("AttributeValueDefinition::readFromStream");
}

} // namespace TQ2
