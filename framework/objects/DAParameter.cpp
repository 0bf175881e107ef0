/*
 * Stores a parameter's element values and change flags and moves them to and from streams. The
 * base part keeps the shape, flags and listeners; the typed part adds bounds, a default and a
 * value vector that runs parallel to the flags, both addressed by the same flat index. Sets from a
 * double, text, a VexValue or a streamed value end in the typed setValue, which clamps, stores,
 * marks and notifies. Reading a whole record bypasses that path and replaces the fields directly.
 */
#include "objects/DAParameter.h"

#include "objects/DAParameterListener.h"
#include "values/Exceptions.h"
#include "values/StreamOperators.h"
#include "values/ValueText.h"
#include "values/ValueTypeList.h"

#include <algorithm>
#include <string>
#include <utility>

namespace TQ2 {

DAParameterBase::DAParameterBase(std::uint32_t id, const VexString& name, std::uint32_t flags, std::uint32_t portType,
    std::uint32_t width, std::uint32_t height, const VexString& widthProperty, const VexString& heightProperty)
    : m_name(name)
    , m_id(id)
    , m_width(width == 0 ? 1 : width)
    , m_height(height == 0 ? 1 : height)
    , m_flags(flags)
    , m_widthProperty(widthProperty)
    , m_heightProperty(heightProperty)
    , m_portType(portType)
{
    // Checked before the 32-bit product below, which then cannot overflow. A zero side has already
    // become 1, so width 0 and height 8 make 8 elements.
    checkShape(m_id, m_width, m_height);
    m_elementCount = m_width * m_height;
    m_elementFlags.assign(m_elementCount, false);
}

void DAParameterBase::checkShape(std::uint32_t id, std::uint64_t width, std::uint64_t height)
{
    // Multiplied in 64 bits: 65536 × 65536 would wrap to 0 in 32 bits and pass. 4096 × 4096 is
    // exactly the limit and is accepted.
    if (width == 0 || height == 0 || width * height > maxElements)
        throw TQ2Exception("Control size out of range. Control ID = " + std::to_string(id)
            + "Size = " + std::to_string(width) + ", " + std::to_string(height));
}

// Reads the flag and, if asked, clears it in the same call. An index past the last element reads
// as unchanged, where the value accessors throw.
bool DAParameterBase::isElementChanged(const DAParameterIndex& index, bool clear)
{
    const std::uint64_t i = getElementIndex(index);
    if (i >= m_elementCount)
        return false;
    const bool changed = m_elementFlags[i];
    if (clear)
        m_elementFlags[i] = false;
    return changed;
}

void DAParameterBase::setElementChanged(const DAParameterIndex& index)
{
    const std::uint64_t i = getElementIndex(index);
    if (i < m_elementCount)
        m_elementFlags[i] = true;
}

void DAParameterBase::clearElementChanged(const DAParameterIndex& index)
{
    const std::uint64_t i = getElementIndex(index);
    if (i < m_elementCount)
        m_elementFlags[i] = false;
}

void DAParameterBase::addListener(DAParameterListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
    m_listeners.push_back(listener);
}

void DAParameterBase::removeListener(DAParameterListener* listener)
{
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end())
        m_listeners.erase(it);
}

// Calls the listeners in registration order. They must not add or remove listeners of this
// parameter during the call, as the loop runs over the live vector.
void DAParameterBase::notifyListeners(const DAParameterIndex& index, bool changed)
{
    for (DAParameterListener* listener : m_listeners)
        listener->onParameterChange(*this, index, changed);
}

// The order here is the one readCommonRecord expects. The flag count repeats the element count,
// and each flag takes one byte.
void DAParameterBase::writeToStream(VexStream& stream) const
{
    stream.writeString(m_name);
    stream.writeULong(m_id);
    stream.writeULong(m_elementCount);
    stream.writeULong(m_width);
    stream.writeULong(m_height);
    stream.writeULong(static_cast<std::uint32_t>(m_elementFlags.size()));
    for (bool flag : m_elementFlags)
        stream.writeUByte(flag ? 1 : 0);
    stream.writeULong(m_flags);
    stream.writeString(m_widthProperty);
    stream.writeString(m_heightProperty);
    stream.writeULong(m_portType);
}

void DAParameterBase::readFromStream(VexStream& stream)
{
    adoptCommonRecord(readCommonRecord(stream));
}

DAParameterBase::CommonRecord DAParameterBase::readCommonRecord(VexStream& stream)
{
    CommonRecord record;
    stream.readString(record.name);
    record.id = stream.readULong();
    record.elementCount = stream.readULong();
    record.width = stream.readULong();
    record.height = stream.readULong();
    // A record whose counts disagree would let an index past the stored
    // elements; the flags are only read once their count is known to fit.
    if (record.width == 0 || record.height == 0 || std::uint64_t(record.width) * record.height != record.elementCount
        || record.elementCount > maxElements)
        throw VexStreamReadException();
    const std::uint32_t flagCount = stream.readULong();
    if (flagCount != record.elementCount)
        throw VexStreamReadException();
    for (std::uint32_t i = 0; i < flagCount; ++i)
        record.elementFlags.push_back(stream.readUByte() != 0);
    record.flags = stream.readULong();
    stream.readString(record.widthProperty);
    stream.readString(record.heightProperty);
    record.portType = stream.readULong();
    return record;
}

// Cannot reject anything, so the record must have been checked by readCommonRecord. Listeners stay
// registered and are not told.
void DAParameterBase::adoptCommonRecord(CommonRecord&& record)
{
    m_name = std::move(record.name);
    m_id = record.id;
    m_elementCount = record.elementCount;
    m_width = record.width;
    m_height = record.height;
    m_elementFlags = std::move(record.elementFlags);
    m_flags = record.flags;
    m_widthProperty = std::move(record.widthProperty);
    m_heightProperty = std::move(record.heightProperty);
    m_portType = record.portType;
}

// One value, to match the base's default element count and its single flag.
template <typename T>
DAParameter<T>::DAParameter()
    : m_values(1)
{ }

// The base constructor runs first, so m_elementCount is already checked when it sizes the values.
// The default is stored as given, without clamping.
template <typename T>
DAParameter<T>::DAParameter(std::uint32_t id, const VexString& name, std::uint32_t flags, std::uint32_t portType,
    const T& min, const T& max, const T& defaultValue, std::uint32_t width, std::uint32_t height,
    const VexString& widthProperty, const VexString& heightProperty)
    : DAParameterBase(id, name, flags, portType, width, height, widthProperty, heightProperty)
    , m_min(min)
    , m_max(max)
    , m_default(defaultValue)
    , m_values(m_elementCount, defaultValue)
{ }

// Guards access to m_values by a caller's index. With width 4, x 1 and y 2 give 9, which needs at
// least 10 elements.
template <typename T> std::size_t DAParameter<T>::checkedIndex(const DAParameterIndex& index) const
{
    const std::uint64_t i = getElementIndex(index);
    if (i >= m_elementCount)
        throw BadDAParameterIndexException(m_id, index);
    return static_cast<std::size_t>(i);
}

template <typename T> bool DAParameter<T>::setValue(const T& value, const DAParameterIndex& index)
{
    const std::size_t i = checkedIndex(index);
    // Points at the value or at a bound, so nothing is copied before the store. With bounds 0 to
    // 10, setting 12 stores 10, and setting 12 again reports no change.
    const T* stored = &value;
    if constexpr (ValueTypeTraits<T>::hasRange) {
        if (value < m_min)
            stored = &m_min;
        else if (value > m_max)
            stored = &m_max;
    }
    // A NaN on either side counts as a change.
    const bool changed = m_values[i] != *stored;
    m_values[i] = *stored;
    // For a sensor the flag means that a read is requested, so storing a value must not raise it.
    if (!isSensor())
        m_elementFlags[i] = true;
    // Comes last, so a listener that reads the parameter back sees the new value and flag.
    notifyListeners(index, changed);
    return changed;
}

template <typename T> bool DAParameter<T>::setValueFromDouble(double value, const DAParameterIndex& index)
{
    T converted {};
    fromDouble(value, converted);
    return setValue(converted, index);
}

template <typename T> double DAParameter<T>::getValueAsDouble(const DAParameterIndex& index) const
{
    return toDouble(m_values[checkedIndex(index)]);
}

template <typename T> bool DAParameter<T>::setValueFromString(const VexString& text, const DAParameterIndex& index)
{
    T converted {};
    fromString(converted, text);
    return setValue(converted, index);
}

template <typename T> VexString DAParameter<T>::getValueAsString(const DAParameterIndex& index) const
{
    return toString(m_values[checkedIndex(index)]);
}

template <typename T> VexValue DAParameter<T>::getValue(const DAParameterIndex& index) const
{
    return VexValue(m_values[checkedIndex(index)]);
}

template <typename T> bool DAParameter<T>::setValue(const VexValue& value, const DAParameterIndex& index)
{
    // The type must match exactly; no conversion is tried, unlike in the double and text setters.
    if (value.getType() != ValueTypeTraits<T>::code)
        throw BadDAParameterTypeException(m_id);
    return setValue(value.get<T>(), index);
}

template <typename T> void DAParameter<T>::setDimensions(std::uint32_t width, std::uint32_t height)
{
    width = width == 0 ? 1 : width;
    height = height == 0 ? 1 : height;
    // Checked before any member changes, so a refused shape leaves the parameter as it was.
    checkShape(m_id, width, height);
    m_width = width;
    m_height = height;
    const std::uint32_t count = width * height;
    // Values keep their flat index, not their coordinates: going from 2 × 2 to 3 × 2, the value at
    // x 0, y 1 has index 2 and is then found at x 2, y 0. Added elements get the default and a
    // clear flag.
    if (count != m_elementCount) {
        m_values.resize(count, m_default);
        resizeElementFlags(count);
        m_elementCount = count;
    }
}

template <typename T> void DAParameter<T>::writeToStream(VexStream& stream) const
{
    DAParameterBase::writeToStream(stream);
    stream << m_min << m_max << m_default;
    stream.writeULong(static_cast<std::uint32_t>(m_values.size()));
    for (const T& value : m_values)
        stream << value;
}

template <typename T> void DAParameter<T>::readFromStream(VexStream& stream)
{
    // Everything is read into locals and adopted only at the end, so a record that throws midway
    // leaves the parameter intact.
    CommonRecord record = readCommonRecord(stream);
    T min {}, max {}, defaultValue {};
    stream >> min >> max >> defaultValue;
    const std::uint32_t count = stream.readULong();
    // One value per element keeps m_values in step with the element count, which checkedIndex
    // relies on.
    if (count != record.elementCount)
        throw VexStreamReadException();
    std::vector<T> values;
    for (std::uint32_t i = 0; i < count; ++i) {
        T value {};
        stream >> value;
        values.push_back(std::move(value));
    }
    adoptCommonRecord(std::move(record));
    m_min = std::move(min);
    m_max = std::move(max);
    m_default = std::move(defaultValue);
    m_values = std::move(values);
}

template <typename T> void DAParameter<T>::writeValueToStream(VexStream& stream, const DAParameterIndex& index) const
{
    VexValue(m_values[checkedIndex(index)]).write(stream);
}

template <typename T> void DAParameter<T>::readValueFromStream(VexStream& stream, const DAParameterIndex& index)
{
    VexValue value;
    value.read(stream);
    // Goes through setValue, so a streamed value is clamped and announced like any other.
    setValue(value.get<T>(), index);
}

// The member templates are defined in this source file, so each value type is instantiated here
// for other code to link against.
#define TQ2_INSTANTIATE(T) template class DAParameter<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_INSTANTIATE)
#undef TQ2_INSTANTIATE

} // namespace TQ2
