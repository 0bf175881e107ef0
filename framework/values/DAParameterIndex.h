#pragma once

#include "values/VexStream.h"

#include <cstdint>

namespace TQ2 {

// The element of a device-abstraction parameter: column x, row y. A plain
// value: nothing derives from it, so its stream operations are not virtual.
struct DAParameterIndex
{
    DAParameterIndex() = default;
    DAParameterIndex(std::uint32_t x, std::uint32_t y)
        : x(x)
        , y(y)
    { }

    bool operator==(const DAParameterIndex& other) const { return x == other.x && y == other.y; }
    bool operator!=(const DAParameterIndex& other) const { return !(*this == other); }

    void writeToStream(VexStream& stream) const
    {
        stream.writeULong(x);
        stream.writeULong(y);
    }
    // Both are read before either is stored, so a cut stream changes nothing.
    void readFromStream(VexStream& stream)
    {
        const std::uint32_t column = stream.readULong();
        y = stream.readULong();
        x = column;
    }

    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

inline VexStream& operator<<(VexStream& stream, const DAParameterIndex& index)
{
    index.writeToStream(stream);
    return stream;
}

inline VexStream& operator>>(VexStream& stream, DAParameterIndex& index)
{
    index.readFromStream(stream);
    return stream;
}

} // namespace TQ2
