/*
 * Defines small value types that pair an identifier with a class id and differ in the identifier's
 * width. Each states its encoded size as a constant, which must be changed together with its write
 * and read. The default constructor gives zeroed fields, ready to be filled by read.
 */
#pragma once

#include "values/ValueGroup.h"

namespace vexlinklibrary {

// Entries of the state-variable, object and virtual-device lists.

class SVListInfo : public ValueGroup
{
public:
    SVListInfo() = default;
    SVListInfo(std::uint16_t sv, std::uint16_t cls)
        : svId(sv)
        , classId(cls)
    { }
    void write(ByteBuffer& buffer) const override;
    void read(const ByteBuffer& buffer, std::uint32_t& position) override;
    // Two 16-bit fields.
    std::uint32_t size() const override { return 4; }
    // Returns a separate copy owned by the caller.
    std::unique_ptr<SVListInfo> clone() const { return std::make_unique<SVListInfo>(*this); }

    std::uint16_t svId = 0;
    std::uint16_t classId = 0;
};

class ObjectListInfo : public ValueGroup
{
public:
    ObjectListInfo() = default;
    ObjectListInfo(std::uint32_t object, std::uint16_t cls)
        : objectId(object)
        , classId(cls)
    { }
    void write(ByteBuffer& buffer) const override;
    void read(const ByteBuffer& buffer, std::uint32_t& position) override;
    // Counts encoded bytes, 4 for the object id and 2 for the class id; sizeof would also include
    // padding and the base class.
    std::uint32_t size() const override { return 6; }
    std::unique_ptr<ObjectListInfo> clone() const { return std::make_unique<ObjectListInfo>(*this); }

    std::uint32_t objectId = 0;
    std::uint16_t classId = 0;
};

class VDInfo : public ValueGroup
{
public:
    VDInfo() = default;
    VDInfo(std::uint8_t vd, std::uint16_t cls)
        : virtualDevice(vd)
        , classId(cls)
    { }
    void write(ByteBuffer& buffer) const override;
    void read(const ByteBuffer& buffer, std::uint32_t& position) override;
    // One byte for the device and two for the class id, with no padding between them.
    std::uint32_t size() const override { return 3; }
    std::unique_ptr<VDInfo> clone() const { return std::make_unique<VDInfo>(*this); }

    std::uint8_t virtualDevice = 0;
    std::uint16_t classId = 0;
};

} // namespace vexlinklibrary
