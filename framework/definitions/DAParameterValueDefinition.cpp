#include "definitions/DAParameterValueDefinition.h"

#include "values/Unbuilt.h"
#include "values/ValueTypeList.h"

namespace TQ2 {

void DAParameterValueDefinitionBase::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("DAParameterValueDefinitionBase::instantiate");
}

template <typename T> void DAParameterValueDefinition<T>::writeToStream(VexStream&)
{
    unbuilt("DAParameterValueDefinition::writeToStream");
}

template <typename T> void DAParameterValueDefinition<T>::readFromStream(VexStream&)
{
    unbuilt("DAParameterValueDefinition::readFromStream");
}

#define TQ2_INSTANTIATE(T) template class DAParameterValueDefinition<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_INSTANTIATE)
#undef TQ2_INSTANTIATE

} // namespace TQ2
