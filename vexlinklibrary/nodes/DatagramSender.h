#pragma once

#include "codec/DataTypes.h"
#include "message/NetworkInfoRecord.h"
#include "message/VexlinkAddress.h"
#include "transport/UdpSocket.h"

namespace vexlinklibrary {

// Builds messages from the host's own address and sends them as datagrams;
// held by the node table and lent to every node.
class DatagramSender
{
public:
    DatagramSender(UdpSocket& socket, const BLOCK& serialNumber, const VexlinkAddress& ownAddress,
        const NetworkInfoRecord& networkInfo);

    // To the IP address, or to the directed broadcast address when it is 0.
    void sendDiscoInfo(std::uint16_t device, std::uint32_t ip);
    void sendGetNetworkInfo(std::uint16_t device, const BLOCK& serialNumber, std::uint32_t ip);
    void sendTo(const ByteBuffer& bytes, std::uint32_t ip);
    void sendGetAttributes(const VexlinkAddress& address, std::uint32_t ip);
    void sendGetBasicAttributes(const VexlinkAddress& address, std::uint32_t ip);
    void sendGetVDList(const VexlinkAddress& address, std::uint32_t ip);
    // Limited broadcasts to device 0xFFFF.
    void sendRequestAddress(std::uint16_t device);
    void sendAddressUsed();
    // To the IP address unchanged.
    void sendRaw(const ByteBuffer& bytes, std::uint32_t ip);

    std::uint32_t directedBroadcast() const { return directedBroadcast_; }
    UdpSocket& socket() { return socket_; }

private:
    std::uint32_t orBroadcast(std::uint32_t ip) const { return ip == 0 ? directedBroadcast_ : ip; }

    UdpSocket& socket_;
    const BLOCK& serialNumber_;
    const VexlinkAddress& ownAddress_;
    const NetworkInfoRecord& networkInfo_;
    std::uint32_t directedBroadcast_;
};

// IP address OR the complement of the mask.
inline std::uint32_t directedBroadcastOf(const NetworkInfoRecord& info)
{
    return info.ipAddress() | ~info.subnetMask();
}

} // namespace vexlinklibrary
