#include "definitions/DAParameterDefinition.h"

#include "values/Unbuilt.h"
#include "values/ValueTypeList.h"

namespace TQ2 {

DAParameterDefinitionBase::DAParameterDefinitionBase(std::uint32_t id, const VexString& name, std::uint32_t flags,
    std::uint32_t width, std::uint32_t height, const VexString& widthProperty, const VexString& heightProperty)
    : m_name(name)
    , m_id(id)
    , m_width(width)
    , m_height(height)
    , m_flags(flags)
    , m_widthProperty(widthProperty)
    , m_heightProperty(heightProperty)
{ }

void DAParameterDefinitionBase::writeToStream(VexStream&)
{
    unbuilt("DAParameterDefinitionBase::writeToStream");
}

void DAParameterDefinitionBase::readFromStream(VexStream&)
{
    unbuilt("DAParameterDefinitionBase::readFromStream");
}

template <typename T>
DAParameterDefinition<T>::DAParameterDefinition(std::uint32_t id, const VexString& name, std::uint32_t flags,
    const T& min, const T& max, const T& defaultValue, std::uint32_t width, std::uint32_t height,
    const VexString& widthProperty, const VexString& heightProperty)
    : DAParameterDefinitionBase(id, name, flags, width, height, widthProperty, heightProperty)
    , m_min(min)
    , m_max(max)
    , m_default(defaultValue)
{ }

template <typename T> DAParameterBase* DAParameterDefinition<T>::createParameter() const
{
    unbuilt("DAParameterDefinition::createParameter");
}

template <typename T> void DAParameterDefinition<T>::writeToStream(VexStream&)
{
    unbuilt("DAParameterDefinition::writeToStream");
}

template <typename T> void DAParameterDefinition<T>::readFromStream(VexStream&)
{
    unbuilt("DAParameterDefinition::readFromStream");
}

#define TQ2_INSTANTIATE(T) template class DAParameterDefinition<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_INSTANTIATE)
#undef TQ2_INSTANTIATE

} // namespace TQ2
