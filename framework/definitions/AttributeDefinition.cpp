#include "definitions/AttributeDefinition.h"

#include "values/Unbuilt.h"
#include "values/ValueTypeList.h"

namespace TQ2 {

void AttributeDefinitionBase::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("AttributeDefinitionBase::instantiate");
}

template <typename T> void AttributeDefinition<T>::writeToStream(VexStream&)
{
    unbuilt("AttributeDefinition::writeToStream");
}

template <typename T> void AttributeDefinition<T>::readFromStream(VexStream&)
{
    unbuilt("AttributeDefinition::readFromStream");
}

#define TQ2_INSTANTIATE(T) template class AttributeDefinition<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_INSTANTIATE)
#undef TQ2_INSTANTIATE

} // namespace TQ2
