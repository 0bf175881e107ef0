#pragma once

#include "codec/ByteBuffer.h"

#include <array>
#include <cstdint>

namespace vexlinklibrary {

// One network interface of a node: MAC, DHCP flag, IPv4 address, mask and
// gateway (host order in memory, big-endian on the wire).
class NetworkInfoRecord
{
public:
    using Mac = std::array<std::uint8_t, 6>;

    NetworkInfoRecord() = default;
    NetworkInfoRecord(bool dhcp, std::uint32_t ipAddress, std::uint32_t subnetMask, std::uint32_t gateway);
    NetworkInfoRecord(
        bool dhcp, const Mac& mac, std::uint32_t ipAddress, std::uint32_t subnetMask, std::uint32_t gateway);

    const Mac& mac() const { return mac_; }
    // A peer's byte other than 0 reads as true.
    bool dhcp() const { return dhcp_ != 0; }
    std::uint8_t dhcpByte() const { return dhcp_; }
    std::uint32_t ipAddress() const { return ipAddress_; }
    std::uint32_t subnetMask() const { return subnetMask_; }
    std::uint32_t gateway() const { return gateway_; }

    void setMac(const Mac& mac) { mac_ = mac; }
    void setDhcp(bool on) { dhcp_ = on ? 1 : 0; }
    void setIpAddress(std::uint32_t address) { ipAddress_ = address; }
    void setSubnetMask(std::uint32_t mask) { subnetMask_ = mask; }
    void setGateway(std::uint32_t gateway) { gateway_ = gateway; }

    void clear() { *this = NetworkInfoRecord(); }
    static std::uint32_t wireSize() { return 19; }
    void encode(ByteBuffer& buffer) const;
    // Reads all 19 bytes or, when fewer remain, throws and changes nothing.
    void decode(const ByteBuffer& buffer, std::uint32_t& position);

    bool operator==(const NetworkInfoRecord& other) const;

private:
    Mac mac_ {};
    std::uint8_t dhcp_ = 0;
    std::uint32_t ipAddress_ = 0;
    std::uint32_t subnetMask_ = 0;
    std::uint32_t gateway_ = 0;
};

} // namespace vexlinklibrary
