/*
 * Stores attribute values within their range and moves them to and from streams. Values given as a
 * VexValue, a double or text are first converted to T and then pass through the typed setValue,
 * where the clamping is done. Whole records are read straight into the fields instead. The two
 * record functions put a type code in front, so that a reader can build the right Attribute<T>
 * before it reads the rest.
 */
#include "objects/Attribute.h"

#include "values/Exceptions.h"
#include "values/StreamOperators.h"
#include "values/ValueTypeList.h"

#include <memory>

namespace TQ2 {

VexString AttributeBase::getEnumLabel(int index) const
{
    return index >= 0 && index < getEnumCount() ? m_enumLabels[static_cast<std::size_t>(index)] : VexString();
}

template <typename T> void Attribute<T>::setValue(const T& value)
{
    if constexpr (ValueTypeTraits<T>::hasRange) {
        if (value < m_min)
            m_value = m_min;
        else if (value > m_max)
            m_value = m_max;
        else
            m_value = value;
    } else {
        m_value = value;
    }
}

template <typename T> void Attribute<T>::setValue(const VexValue& value)
{
    // With the same type code the value is taken directly, so it does not go through text and
    // back.
    if (value.getType() == ValueTypeTraits<T>::code)
        setValue(value.get<T>());
    else
        setValueFromString(value.toString());
}

template <typename T> void Attribute<T>::setValueFromDouble(double value)
{
    T fresh {};
    TQ2::fromDouble(value, fresh);
    setValue(fresh);
}

template <typename T> void Attribute<T>::setValueFromString(const VexString& text)
{
    T fresh {};
    TQ2::fromString(fresh, text);
    setValue(fresh);
}

template <typename T> VexValue Attribute<T>::getProperty(const VexString& name, const VexValue& defaultValue) const
{
    const auto it = m_properties.find(name);
    if (it != m_properties.end())
        return it->second;
    return m_definition != nullptr ? m_definition->getProperty(name, defaultValue) : defaultValue;
}

template <typename T> void Attribute<T>::getProperties(std::map<VexString, VexValue>& out) const
{
    if (m_definition == nullptr) {
        // Assignment replaces whatever the caller's map held before.
        out = m_properties;
        return;
    }
    out = m_definition->getProperties();
    for (const auto& entry : m_properties)
        out.insert(entry);
}

template <typename T> void Attribute<T>::writeToStream(VexStream& stream) const
{
    // The field order is the stream format and must match readFromStream.
    stream.writeUWord(m_id);
    stream.writeString(m_name);
    stream << m_min << m_max << m_value << m_enumLabels << m_properties;
}

template <typename T> void Attribute<T>::readFromStream(VexStream& stream)
{
    m_id = stream.readUWord();
    stream.readString(m_name);
    // The value is read after its bounds and stored without clamping.
    stream >> m_min >> m_max >> m_value >> m_enumLabels;
    // Unless stream property 0 is above 8, no properties are read and the present ones stay.
    if (static_cast<unsigned>(stream.getProperty(0)) > 8)
        stream >> m_properties;
}

template <typename T> void Attribute<T>::writeValueToStream(VexStream& stream) const
{
    VexValue(m_value).write(stream);
}

template <typename T> void Attribute<T>::readValueFromStream(VexStream& stream)
{
    try {
        VexValue value;
        value.read(stream);
        // Going through setValue converts a value of another type and clamps it to the range.
        setValue(value);
    } catch (const VexValueTypeException&) {
        // The new exception carries the attribute id, which the stream's own exception cannot
        // know.
        throw BadAttributeTypeException(m_id);
    }
}

void writeAttributeRecord(VexStream& stream, const AttributeBase& attribute)
{
    stream.writeUByte(static_cast<unsigned char>(attribute.getTypeId()));
    attribute.writeToStream(stream);
}

AttributeBase* readAttributeRecord(VexStream& stream)
{
    const auto code = static_cast<VexValueType>(stream.readUByte());
    std::unique_ptr<AttributeBase> attribute;
    // The visitor's argument serves only to name the type. An unknown code leaves the pointer
    // null.
    visitValueType(code, [&](auto zero) { attribute = std::make_unique<Attribute<decltype(zero)>>(); });
    if (!attribute)
        throw VexStreamReadException();
    // The unique_ptr still owns the attribute here, so it is freed if reading throws.
    attribute->readFromStream(stream);
    return attribute.release();
}

#define TQ2_ATTRIBUTE_INSTANCE(T) template class Attribute<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_ATTRIBUTE_INSTANCE)
#undef TQ2_ATTRIBUTE_INSTANCE

} // namespace TQ2
