#pragma once

#include "codec/WireCodec.h"

#include <cstdint>
#include <memory>

namespace vexlinklibrary {

// A payload record: appends its wire form, reads it back at a running
// position and reports its size without encoding.
class ValueGroup
{
public:
    virtual void write(ByteBuffer& buffer) const = 0;
    virtual void read(const ByteBuffer& buffer, std::uint32_t& position) = 0;
    virtual std::uint32_t size() const = 0;
    virtual ~ValueGroup() = default;

    // Writes the record into [out, limit) and returns where it ends, or null
    // when the record has no such form or does not fit (then write is used).
    // Lets a list keep its write position in a register.
    virtual std::uint8_t* writeInto(std::uint8_t* out, std::uint8_t* limit) const
    {
        (void)out;
        (void)limit;
        return nullptr;
    }
};

// A record carrying a 16-bit attribute or state-variable identifier; the
// mixed record lists hold and delete records through this class.
class BaseValueGroup : public ValueGroup
{
public:
    BaseValueGroup() = default;
    explicit BaseValueGroup(std::uint16_t identifier)
        : id(identifier)
    { }
    BaseValueGroup(const BaseValueGroup&) = default;
    BaseValueGroup& operator=(const BaseValueGroup&) = default;

    void write(ByteBuffer& buffer) const override { WireCodec::writeValue(id, buffer); }
    void read(const ByteBuffer& buffer, std::uint32_t& position) override
    {
        id = WireCodec::readValue<std::uint16_t>(buffer, position);
    }
    std::uint32_t size() const override { return 2; }
    virtual std::unique_ptr<BaseValueGroup> clone() const { return std::make_unique<BaseValueGroup>(*this); }
    // Type code of the value part; records without one answer 0.
    virtual std::uint8_t dataType() const { return 0; }

    std::uint16_t id = 0;
};

} // namespace vexlinklibrary
