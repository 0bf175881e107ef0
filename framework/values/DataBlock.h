#pragma once

#include <cstdint>

namespace TQ2 {

// A named byte block handed out by a DataBlockProvider; the caller owns it and
// deleting a writable block is what reports its change.
class DataBlock
{
public:
    virtual ~DataBlock() = default;

    virtual std::uint32_t size() = 0;
    // Copies up to count bytes and returns how many were copied.
    virtual std::uint32_t read(void* destination, std::uint32_t count) = 0;
    virtual void write(const void* source, std::uint32_t count) = 0;
    virtual void flush() = 0;
};

} // namespace TQ2
