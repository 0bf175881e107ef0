#include "objects/DAParameter.h"

#include "values/Unbuilt.h"
#include "values/ValueTypeList.h"

namespace TQ2 {

template <typename T> void DAParameter<T>::setDimensions(std::uint32_t, std::uint32_t)
{
    unbuilt("DAParameter::setDimensions");
}

template <typename T> bool DAParameter<T>::setValueFromDouble(double, const DAParameterIndex&)
{
    unbuilt("DAParameter::setValueFromDouble");
}

template <typename T> double DAParameter<T>::getValueAsDouble(const DAParameterIndex&) const
{
    unbuilt("DAParameter::getValueAsDouble");
}

template <typename T> bool DAParameter<T>::setValueFromString(const VexString&, const DAParameterIndex&)
{
    unbuilt("DAParameter::setValueFromString");
}

template <typename T> VexString DAParameter<T>::getValueAsString(const DAParameterIndex&) const
{
    unbuilt("DAParameter::getValueAsString");
}

template <typename T> VexValue DAParameter<T>::getValue(const DAParameterIndex&) const
{
    unbuilt("DAParameter::getValue");
}

template <typename T> bool DAParameter<T>::setValue(const VexValue&, const DAParameterIndex&)
{
    unbuilt("DAParameter::setValue");
}

template <typename T> void DAParameter<T>::writeToStream(VexStream&) const
{
    unbuilt("DAParameter::writeToStream");
}

template <typename T> void DAParameter<T>::readFromStream(VexStream&)
{
    unbuilt("DAParameter::readFromStream");
}

template <typename T> void DAParameter<T>::writeValueToStream(VexStream&, const DAParameterIndex&) const
{
    unbuilt("DAParameter::writeValueToStream");
}

template <typename T> void DAParameter<T>::readValueFromStream(VexStream&, const DAParameterIndex&)
{
    unbuilt("DAParameter::readValueFromStream");
}

template <typename T> bool DAParameter<T>::setValue(const T&, const DAParameterIndex&)
{
    unbuilt("DAParameter::setValue");
}

template <typename T> T DAParameter<T>::getTypedValue(const DAParameterIndex&) const
{
    unbuilt("DAParameter::getTypedValue");
}

#define TQ2_INSTANTIATE(T) template class DAParameter<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_INSTANTIATE)
#undef TQ2_INSTANTIATE

} // namespace TQ2
