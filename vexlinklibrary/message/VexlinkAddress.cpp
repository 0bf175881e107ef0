/*
 * Converts addresses to and from their six wire bytes and builds them from plain numbers or from
 * another address object.
 */
#include "message/VexlinkAddress.h"

#include "codec/WireCodec.h"

namespace vexlinklibrary {

void AddressData::write(ByteBuffer& buffer) const
{
    // Split by hand, so the result does not depend on the host's byte order: device 0x0102,
    // virtual device 3 and object 0x000405 become 01 02 03 00 04 05.
    const std::uint8_t bytes[6] = { static_cast<std::uint8_t>(device >> 8), static_cast<std::uint8_t>(device),
        virtualDevice, object.bytes()[0], object.bytes()[1], object.bytes()[2] };
    buffer.append(bytes, 6);
}

void AddressData::read(const ByteBuffer& buffer, std::uint32_t& position)
{
    if (!WireCodec::hasBytes(buffer, position, wireSize))
        throwBufferTooShort();
    const std::uint8_t* bytes = buffer.data() + position;
    device = static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
    virtualDevice = bytes[2];
    object.set((std::uint32_t(bytes[3]) << 16) | (std::uint32_t(bytes[4]) << 8) | bytes[5]);
    position += wireSize;
}

VexlinkAddressImpl::VexlinkAddressImpl(std::uint16_t device, std::uint8_t virtualDevice, std::uint32_t object)
{
    data_.device = device;
    data_.virtualDevice = virtualDevice;
    data_.object.set(object);
}

VexlinkAddressImpl::VexlinkAddressImpl(const VexlinkAddress& other)
    : VexlinkAddressImpl(other.device(), other.virtualDevice(), other.object())
{ }

void VexlinkAddressImpl::decode(const ByteBuffer& buffer, std::uint32_t& position)
{
    // Reset before reading: if the buffer is too short, read throws and the address is left all
    // zero, not at its former value.
    data_ = AddressData();
    data_.read(buffer, position);
}

bool VexlinkAddressImpl::operator==(const VexlinkAddressImpl& other) const
{
    return device() == other.device() && virtualDevice() == other.virtualDevice() && object() == other.object();
}

} // namespace vexlinklibrary
