#include "definitions/DAReferenceDefinition.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void DAReferenceDefinition::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("DAReferenceDefinition::instantiate");
}

void DAReferenceDefinition::writeToStream(VexStream&)
{
    unbuilt("DAReferenceDefinition::writeToStream");
}

void DAReferenceDefinition::readFromStream(VexStream&)
{
    unbuilt("DAReferenceDefinition::readFromStream");
}

} // namespace TQ2
