#pragma once

#include "codec/ByteBuffer.h"
#include "codec/ByteOrder.h"
#include "codec/DataTypes.h"
#include "codec/Exception.h"

#include <cstring>
#include <type_traits>

namespace vexlinklibrary {

// The readers move raw bytes with bounds tests; the callers convert the byte
// order (swapByteOrder). readValue and writeValue do both in one step.
namespace WireCodec {

inline bool hasBytes(const ByteBuffer& buffer, std::uint32_t position, std::uint64_t count)
{
    return position <= buffer.size() && buffer.size() - position >= count;
}

template <typename T> void read(const ByteBuffer& buffer, std::uint32_t& position, T& target)
{
    static_assert(std::is_trivially_copyable_v<T>, "fixed-size reader");
    if (!hasBytes(buffer, position, sizeof(T)))
        throwBufferTooShort();
    std::memcpy(&target, buffer.data() + position, sizeof(T));
    position += static_cast<std::uint32_t>(sizeof(T));
}

// Counted forms; a count that promises more bytes than remain throws
// before anything is allocated.
template <> void read<BLOCK>(const ByteBuffer& buffer, std::uint32_t& position, BLOCK& target);
template <> void read<BIGBLOCK>(const ByteBuffer& buffer, std::uint32_t& position, BIGBLOCK& target);
template <> void read<STRING>(const ByteBuffer& buffer, std::uint32_t& position, STRING& target);

template <typename T> void write(const T& value, ByteBuffer& buffer)
{
    static_assert(std::is_trivially_copyable_v<T>, "fixed-size writer");
    buffer.append(&value, sizeof(T));
}

// The counted writers throw NetworkExceptionImpl, appending nothing, when
// the count does not fit its field.
template <> void write<BLOCK>(const BLOCK& value, ByteBuffer& buffer);
template <> void write<BIGBLOCK>(const BIGBLOCK& value, ByteBuffer& buffer);
template <> void write<STRING>(const STRING& value, ByteBuffer& buffer);

} // namespace WireCodec

template <typename T> void swapByteOrder(T& value)
{
    if constexpr (std::is_arithmetic_v<T>)
        byteorder::swapInPlace(value);
}

namespace WireCodec {

// A number in host order from its big-endian wire form.
template <typename T> T readValue(const ByteBuffer& buffer, std::uint32_t& position)
{
    T value {};
    read(buffer, position, value);
    swapByteOrder(value);
    return value;
}

template <typename T> void writeValue(T value, ByteBuffer& buffer)
{
    swapByteOrder(value);
    write(value, buffer);
}

} // namespace WireCodec

template <typename T> std::uint32_t wireSize(const T& value)
{
    if constexpr (std::is_arithmetic_v<T>) {
        (void)value;
        return sizeof(T);
    } else if constexpr (std::is_same_v<T, BIGBLOCK>) {
        return value.bigSize() + 4;
    } else {
        return value.wireLength();
    }
}

} // namespace vexlinklibrary
