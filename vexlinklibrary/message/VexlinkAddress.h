/*
 * Defines the address of a message's sender or receiver at two levels. VexlinkAddress is the
 * read-only interface that callers may implement themselves; VexlinkAddressImpl is the concrete
 * value that headers store. The latter keeps its data in an AddressData, which does the byte
 * conversion, and that in turn keeps the object number in a UInt24.
 */
#pragma once

#include "codec/ByteBuffer.h"

#include <cstdint>

namespace vexlinklibrary {

// Device, virtual device and object of a message's source or destination.
class VexlinkAddress
{
public:
    virtual std::uint16_t device() const = 0;
    virtual std::uint8_t virtualDevice() const = 0;
    virtual std::uint32_t object() const = 0;
    virtual ~VexlinkAddress() = default;
};

// The device number that addresses every device.
constexpr std::uint16_t allDevices = 0xFFFF;

// 24-bit object number, most significant byte first.
class UInt24
{
public:
    UInt24() = default;
    // Not explicit, so a plain integer converts silently and loses what lies above 24 bits.
    UInt24(std::uint32_t value) { set(value); }

    // Drops the top eight bits: 0x01ABCDEF is stored as AB CD EF, and get then returns 0x00ABCDEF.
    void set(std::uint32_t value)
    {
        bytes_[0] = static_cast<std::uint8_t>(value >> 16);
        bytes_[1] = static_cast<std::uint8_t>(value >> 8);
        bytes_[2] = static_cast<std::uint8_t>(value);
    }
    std::uint32_t get() const { return (std::uint32_t(bytes_[0]) << 16) | (std::uint32_t(bytes_[1]) << 8) | bytes_[2]; }
    // Points into this object and is valid only while it lives; the three bytes are already in
    // wire order.
    const std::uint8_t* bytes() const { return bytes_; }

private:
    std::uint8_t bytes_[3] = { 0, 0, 0 };
};

// The six-byte form: device (host order in memory), virtual device, object.
struct AddressData
{
    std::uint16_t device = 0;
    std::uint8_t virtualDevice = 0;
    UInt24 object;

    static constexpr std::uint32_t wireSize = 6;
    void write(ByteBuffer& buffer) const;
    // Reads all six bytes or, when fewer remain, nothing.
    void read(const ByteBuffer& buffer, std::uint32_t& position);
};

class VexlinkAddressImpl : public VexlinkAddress
{
public:
    VexlinkAddressImpl() = default;
    explicit VexlinkAddressImpl(std::uint16_t device, std::uint8_t virtualDevice = 0, std::uint32_t object = 0);
    // Reads through the virtual getters, so it accepts any implementation of the interface and
    // keeps no link to it.
    VexlinkAddressImpl(const VexlinkAddress& other);
    VexlinkAddressImpl(const VexlinkAddressImpl& other) = default;
    VexlinkAddressImpl& operator=(const VexlinkAddressImpl& other) = default;

    std::uint16_t device() const override { return data_.device; }
    std::uint8_t virtualDevice() const override { return data_.virtualDevice; }
    std::uint32_t object() const override { return data_.object.get(); }

    void setDevice(std::uint16_t device) { data_.device = device; }
    void setVirtualDevice(std::uint8_t virtualDevice) { data_.virtualDevice = virtualDevice; }
    // Shortened to 24 bits like every object number here, so object() may return less than was
    // passed in.
    void setObject(std::uint32_t object) { data_.object.set(object); }

    void encode(ByteBuffer& buffer) const { data_.write(buffer); }
    void decode(const ByteBuffer& buffer, std::uint32_t& position);
    static std::uint32_t wireSize() { return AddressData::wireSize; }

    bool operator==(const VexlinkAddressImpl& other) const;
    bool operator!=(const VexlinkAddressImpl& other) const { return !(*this == other); }

private:
    AddressData data_;
};

} // namespace vexlinklibrary
