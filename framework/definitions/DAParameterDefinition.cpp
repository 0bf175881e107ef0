/*
 * Creates typed parameters from their definitions and streams those definitions. The base handles
 * the fields that do not depend on the value type; the template calls it first and then adds
 * minimum, maximum and default.
 */
#include "definitions/DAParameterDefinition.h"

#include "objects/DAParameter.h"
#include "values/StreamOperators.h"
#include "values/ValueTypeList.h"

namespace TQ2 {

// The channel is not taken here: it stays 0 until a port constructor sets it or a stream is read.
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

// The order is the format: readFromStream takes the same eight fields in the same sequence, so a
// field added to one must be added to the other at the same place. Width and height come before
// the flags, unlike in the constructor.
void DAParameterDefinitionBase::writeToStream(VexStream& stream) const
{
    stream.writeULong(m_id);
    stream.writeString(m_name);
    stream.writeULong(m_width);
    stream.writeULong(m_height);
    stream.writeULong(m_flags);
    stream.writeString(m_widthProperty);
    stream.writeString(m_heightProperty);
    stream.writeULong(m_channel);
}

void DAParameterDefinitionBase::readFromStream(VexStream& stream)
{
    m_id = stream.readULong();
    stream.readString(m_name);
    m_width = stream.readULong();
    m_height = stream.readULong();
    m_flags = stream.readULong();
    stream.readString(m_widthProperty);
    stream.readString(m_heightProperty);
    m_channel = stream.readULong();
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
    // Flags and channel are passed on with the rest, which is why the port definitions need no
    // createParameter of their own. Each call makes a separate parameter.
    return new DAParameter<T>(getId(), getName(), getFlags(), getChannel(), m_min, m_max, m_default, getWidth(),
        getHeight(), getWidthProperty(), getHeightProperty());
}

template <typename T> void DAParameterDefinition<T>::writeToStream(VexStream& stream) const
{
    DAParameterDefinitionBase::writeToStream(stream);
    stream << m_min << m_max << m_default;
}

template <typename T> void DAParameterDefinition<T>::readFromStream(VexStream& stream)
{
    DAParameterDefinitionBase::readFromStream(stream);
    stream >> m_min >> m_max >> m_default;
}

// These members exist for the listed types alone, and the port templates, which inherit them, are
// limited to the same types.
#define TQ2_INSTANTIATE(T) template class DAParameterDefinition<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_INSTANTIATE)
#undef TQ2_INSTANTIATE

} // namespace TQ2
