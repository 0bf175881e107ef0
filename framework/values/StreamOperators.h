/*
 * Gives the value types a chainable << and >> on VexStream by passing each to the stream's
 * matching read or write method. Nothing on the wire names a type, so a reader must ask for the
 * same types in the same order as the writer sent them. Containers are a count followed by their
 * elements, each sent through its own operator, so they nest. A failure part way leaves whatever
 * was already written or read in place.
 */
#pragma once

#include "values/Exceptions.h"
#include "values/VexError.h"
#include "values/VexPercent.h"
#include "values/VexStream.h"
#include "values/VexUnits.h"
#include "values/VexValueType.h"

#include <list>
#include <map>
#include <vector>

namespace TQ2 {

// Chainable stream forms of the value types; containers follow as templates.
inline VexStream& operator<<(VexStream& s, VexValueType v)
{
    // The enumeration travels as one byte, so its values must stay within 0 to 255 to come back
    // unchanged.
    s.writeUByte(static_cast<unsigned char>(v));
    return s;
}
inline VexStream& operator>>(VexStream& s, VexValueType& v)
{
    // The byte is cast without a check; one that matches no enumerator still arrives as a
    // VexValueType.
    v = static_cast<VexValueType>(s.readUByte());
    return s;
}

// Writes both directions for one type from a single line, which keeps the write and read methods
// paired.
#define TQ2_STREAM_OPERATORS(T, writeOp, readOp)                                                                       \
    inline VexStream& operator<<(VexStream& s, T v)                                                                    \
    {                                                                                                                  \
        s.writeOp(v);                                                                                                  \
        return s;                                                                                                      \
    }                                                                                                                  \
    inline VexStream& operator>>(VexStream& s, T& v)                                                                   \
    {                                                                                                                  \
        v = s.readOp();                                                                                                \
        return s;                                                                                                      \
    }

// The static type of the variable picks the wire form. Reading binds a non-const reference and so
// needs the exact type, while writing also accepts promoted values; use the same declared type on
// both sides.
TQ2_STREAM_OPERATORS(signed char, writeByte, readByte)
TQ2_STREAM_OPERATORS(unsigned char, writeUByte, readUByte)
TQ2_STREAM_OPERATORS(short, writeWord, readWord)
TQ2_STREAM_OPERATORS(unsigned short, writeUWord, readUWord)
TQ2_STREAM_OPERATORS(int, writeLong, readLong)
TQ2_STREAM_OPERATORS(unsigned int, writeULong, readULong)
TQ2_STREAM_OPERATORS(long long, writeLong64, readLong64)
TQ2_STREAM_OPERATORS(unsigned long long, writeULong64, readULong64)
TQ2_STREAM_OPERATORS(float, writeFloat32, readFloat32)
TQ2_STREAM_OPERATORS(double, writeFloat64, readFloat64)
#undef TQ2_STREAM_OPERATORS

inline VexStream& operator<<(VexStream& s, bool v)
{
    s.writeUByte(v ? 1 : 0);
    return s;
}
inline VexStream& operator>>(VexStream& s, bool& v)
{
    // Writing gives 0 or 1, but reading takes every nonzero byte as true.
    v = s.readUByte() != 0;
    return s;
}

inline VexStream& operator<<(VexStream& s, const VexUnits& v)
{
    // A bare double with no mark of its unit, the same form as VexPercent, so swapping the two
    // types goes unnoticed by the stream.
    s.writeFloat64(v.value);
    return s;
}
inline VexStream& operator>>(VexStream& s, VexUnits& v)
{
    v.value = s.readFloat64();
    return s;
}
inline VexStream& operator<<(VexStream& s, const VexPercent& v)
{
    s.writeFloat64(v.value);
    return s;
}
inline VexStream& operator>>(VexStream& s, VexPercent& v)
{
    v.value = s.readFloat64();
    return s;
}
inline VexStream& operator<<(VexStream& s, const VexError& v)
{
    // Only the numeric code travels.
    s.writeULong(v.code);
    return s;
}
inline VexStream& operator>>(VexStream& s, VexError& v)
{
    v.code = s.readULong();
    return s;
}
inline VexStream& operator<<(VexStream& s, const VexString& v)
{
    s.writeString(v);
    return s;
}
inline VexStream& operator>>(VexStream& s, VexString& v)
{
    s.readString(v);
    return s;
}
inline VexStream& operator<<(VexStream& s, const VexBlock& v)
{
    s.writeBlock(v);
    return s;
}
inline VexStream& operator>>(VexStream& s, VexBlock& v)
{
    s.readBlock(v);
    return s;
}
inline VexStream& operator<<(VexStream& s, const VexBigBlock& v)
{
    s.writeBigBlock(v);
    return s;
}
inline VexStream& operator>>(VexStream& s, VexBigBlock& v)
{
    s.readBigBlock(v);
    return s;
}

// A container's element count; a count the 32-bit field cannot hold is refused.
inline void writeCount(VexStream& s, std::size_t count)
{
    // 4294967295 still passes and 4294967296 throws, before the count or any element is written.
    if (count > 0xFFFFFFFFu)
        throw VexStreamWriteException();
    s.writeULong(static_cast<unsigned>(count));
}

template <typename Container> void writeElements(VexStream& s, const Container& c)
{
    // The count goes first because readElements() has no end marker to look for. An inner
    // container writes its own count in front of its elements.
    writeCount(s, c.size());
    for (const auto& element : c)
        s << element;
}

// Readers never reserve from the count: a stream that runs out fails in the
// element read that finds it short, and the elements read before stay.
template <typename T, typename Container> void readElements(VexStream& s, Container& c)
{
    // Cleared before the count is read, so old elements are gone even when that read fails.
    c.clear();
    const unsigned count = s.readULong();
    for (unsigned i = 0; i < count; ++i) {
        // Reading into a fresh local keeps a half-read element out of the container, and also
        // suits vector<bool>, whose elements cannot be bound to a bool reference. T must be
        // default constructible, and callers name it because it cannot be deduced.
        T element {};
        s >> element;
        c.push_back(std::move(element));
    }
}

// A named form of the vector >> for the default allocator; the wire form is the same.
template <typename T> void readVector(VexStream& s, std::vector<T>& v)
{
    readElements<T>(s, v);
}

template <typename T, typename A> VexStream& operator<<(VexStream& s, const std::vector<T, A>& v)
{
    writeElements(s, v);
    return s;
}
template <typename T, typename A> VexStream& operator>>(VexStream& s, std::vector<T, A>& v)
{
    readElements<T>(s, v);
    return s;
}
template <typename T, typename A> VexStream& operator<<(VexStream& s, const std::list<T, A>& l)
{
    writeElements(s, l);
    return s;
}
template <typename T, typename A> VexStream& operator>>(VexStream& s, std::list<T, A>& l)
{
    readElements<T>(s, l);
    return s;
}

// Maps travel in key order; reading assigns, so a repeated key keeps the last
// value.
template <typename K, typename V, typename C, typename A>
VexStream& operator<<(VexStream& s, const std::map<K, V, C, A>& m)
{
    writeCount(s, m.size());
    for (const auto& entry : m)
        s << entry.first << entry.second;
    return s;
}
template <typename K, typename V, typename C, typename A> VexStream& operator>>(VexStream& s, std::map<K, V, C, A>& m)
{
    // Reading replaces the map rather than merging into it.
    m.clear();
    const unsigned count = s.readULong();
    for (unsigned i = 0; i < count; ++i) {
        K key {};
        V value {};
        // Key and value are both read before the map is touched, so a stream that fails between
        // them adds no entry.
        s >> key >> value;
        m[key] = std::move(value);
    }
    return s;
}

} // namespace TQ2
