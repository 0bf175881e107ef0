/*
 * Converts one interface record to and from its 19 wire bytes: MAC 6, DHCP 1, then address, mask
 * and gateway with 4 each. The fields carry no tags, so encode and decode must keep the same
 * order.
 */
#include "message/NetworkInfoRecord.h"

#include "codec/WireCodec.h"

#include <algorithm>

namespace vexlinklibrary {

// Leaves the MAC all zero until setMac is called.
NetworkInfoRecord::NetworkInfoRecord(
    bool dhcp, std::uint32_t ipAddress, std::uint32_t subnetMask, std::uint32_t gateway)
    : NetworkInfoRecord(dhcp, Mac {}, ipAddress, subnetMask, gateway)
{ }

NetworkInfoRecord::NetworkInfoRecord(
    bool dhcp, const Mac& mac, std::uint32_t ipAddress, std::uint32_t subnetMask, std::uint32_t gateway)
    : mac_(mac)
    , dhcp_(dhcp ? 1 : 0)
    , ipAddress_(ipAddress)
    , subnetMask_(subnetMask)
    , gateway_(gateway)
{ }

void NetworkInfoRecord::encode(ByteBuffer& buffer) const
{
    buffer.append(mac_.data(), mac_.size());
    WireCodec::writeValue(dhcp_, buffer);
    WireCodec::writeValue(ipAddress_, buffer);
    WireCodec::writeValue(subnetMask_, buffer);
    WireCodec::writeValue(gateway_, buffer);
}

void NetworkInfoRecord::decode(const ByteBuffer& buffer, std::uint32_t& position)
{
    // One check for the whole record comes before the first assignment, so a short buffer cannot
    // leave it half updated.
    if (!WireCodec::hasBytes(buffer, position, wireSize()))
        throwBufferTooShort();
    std::copy_n(buffer.begin() + position, 6, mac_.begin());
    position += 6;
    dhcp_ = WireCodec::readValue<std::uint8_t>(buffer, position);
    ipAddress_ = WireCodec::readValue<std::uint32_t>(buffer, position);
    subnetMask_ = WireCodec::readValue<std::uint32_t>(buffer, position);
    gateway_ = WireCodec::readValue<std::uint32_t>(buffer, position);
}

// Compares the raw DHCP byte: records holding 1 and 2 differ, although dhcp() is true for both.
bool NetworkInfoRecord::operator==(const NetworkInfoRecord& other) const
{
    return mac_ == other.mac_ && dhcp_ == other.dhcp_ && ipAddress_ == other.ipAddress_
        && subnetMask_ == other.subnetMask_ && gateway_ == other.gateway_;
}

} // namespace vexlinklibrary
