#include "definitions/PropertyInstanceDefinition.h"

#include "values/Unbuilt.h"
#include "values/ValueTypeList.h"

namespace TQ2 {

void PropertyInstanceDefinitionBase::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("PropertyInstanceDefinitionBase::instantiate");
}

template <typename T> void PropertyInstanceDefinition<T>::writeToStream(VexStream&)
{
    unbuilt("PropertyInstanceDefinition::writeToStream");
}

template <typename T> void PropertyInstanceDefinition<T>::readFromStream(VexStream&)
{
    unbuilt("PropertyInstanceDefinition::readFromStream");
}

#define TQ2_INSTANTIATE(T) template class PropertyInstanceDefinition<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_INSTANTIATE)
#undef TQ2_INSTANTIATE

} // namespace TQ2
