#pragma once

#include "values/StreamOperators.h"
#include "values/VexMemoryStream.h"

#include <type_traits>

namespace TQ2 {

// A stream seen field by field, for records of many small fields. On a
// memory stream the fixed-width fields and the texts are stored and loaded
// inline, with the memory stream's own primitive bodies; on any other
// stream, and for blocks and the other compound values, through the
// stream's operations. Bytes, counts and errors are the same either way.
class VexStreamFields
{
public:
    explicit VexStreamFields(VexStream& stream)
        : m_stream(stream)
        , m_memory(stream.asMemoryStream())
    { }
    VexStreamFields(const VexStreamFields&) = delete;
    VexStreamFields& operator=(const VexStreamFields&) = delete;

    VexStream& stream() const { return m_stream; }

    template <typename V> VexStreamFields& operator<<(const V& v)
    {
        if constexpr (isFixedWidth<V>) {
            if (m_memory != nullptr) {
                m_memory->put(v);
                return *this;
            }
        }
        m_stream << v;
        return *this;
    }
    template <typename V> VexStreamFields& operator>>(V& v)
    {
        if constexpr (isFixedWidth<V>) {
            if (m_memory != nullptr) {
                v = m_memory->take<V>();
                return *this;
            }
        }
        m_stream >> v;
        return *this;
    }

    unsigned char readUByte() { return read<unsigned char>(); }
    unsigned short readUWord() { return read<unsigned short>(); }
    unsigned readULong() { return read<unsigned>(); }
    void readString(VexString& text)
    {
        if (m_memory != nullptr)
            m_memory->takeString(text);
        else
            m_stream.readString(text);
    }
    void writeUByte(unsigned char v) { *this << v; }
    void writeUWord(unsigned short v) { *this << v; }
    void writeULong(unsigned v) { *this << v; }
    void writeString(const VexString& text)
    {
        if (m_memory != nullptr)
            m_memory->putString(text);
        else
            m_stream.writeString(text);
    }

private:
    template <typename V, typename... Types> static constexpr bool isOneOf = (std::is_same<V, Types>::value || ...);
    // The types the memory stream's final primitives take.
    template <typename V>
    static constexpr bool isFixedWidth = isOneOf<V, signed char, unsigned char, short, unsigned short, int, unsigned,
        long long, unsigned long long, float, double>;

    template <typename V> V read()
    {
        V v;
        *this >> v;
        return v;
    }

    VexStream& m_stream;
    VexMemoryStream* m_memory;
};

} // namespace TQ2
