/*
 * Turns discovery and query requests into encoded messages that carry the host's own address and
 * puts them on one shared UDP socket. The unicast requests resolve their target through
 * orBroadcast(), so one call serves both a known IP and the whole subnet. The address, serial
 * number and network record are borrowed references read at each send, so their owner must outlive
 * this object.
 */
#include "nodes/DatagramSender.h"

#include "messages/AttributeMessages.h"
#include "messages/DiscoveryMessages.h"
#include "messages/ListMessages.h"

namespace vexlinklibrary {

// The broadcast address is worked out once: a mask of 0xFFFFFF00 turns the low eight bits into
// ones. Later changes to the referenced record reach the messages, not this address.
DatagramSender::DatagramSender(UdpSocket& socket, const BLOCK& serialNumber, const VexlinkAddress& ownAddress,
    const NetworkInfoRecord& networkInfo)
    : socket_(socket)
    , serialNumber_(serialNumber)
    , ownAddress_(ownAddress)
    , networkInfo_(networkInfo)
    , directedBroadcast_(directedBroadcastOf(networkInfo))
{ }

void DatagramSender::sendDiscoInfo(std::uint16_t device, std::uint32_t ip)
{
    const DiscoInfo query(ownAddress_, VexlinkAddressImpl(device), serialNumber_, networkInfo_, 10000);
    socket_.sendTo(query.encoded(), orBroadcast(ip));
}

void DatagramSender::sendGetNetworkInfo(std::uint16_t device, const BLOCK& serialNumber, std::uint32_t ip)
{
    socket_.sendTo(GetNetworkInfo(ownAddress_, VexlinkAddressImpl(device), serialNumber).encoded(), orBroadcast(ip));
}

void DatagramSender::sendTo(const ByteBuffer& bytes, std::uint32_t ip)
{
    socket_.sendTo(bytes, orBroadcast(ip));
}

void DatagramSender::sendGetAttributes(const VexlinkAddress& address, std::uint32_t ip)
{
    sendTo(GetAttributes(ownAddress_, address, identifierList(0, 23)).encoded(), ip);
}

void DatagramSender::sendGetBasicAttributes(const VexlinkAddress& address, std::uint32_t ip)
{
    sendTo(GetAttributes(ownAddress_, address, identifierList(0, 3)).encoded(), ip);
}

void DatagramSender::sendGetVDList(const VexlinkAddress& address, std::uint32_t ip)
{
    sendTo(GetVDList(ownAddress_, address, STRING()).encoded(), ip);
}

void DatagramSender::sendRequestAddress(std::uint16_t device)
{
    // The message is addressed to all devices; the device number asked about travels in its body.
    socket_.send(RequestAddress(ownAddress_, VexlinkAddressImpl(allDevices), device).encoded());
}

void DatagramSender::sendAddressUsed()
{
    socket_.send(AddressUsed(ownAddress_, VexlinkAddressImpl(allDevices)).encoded());
}

void DatagramSender::sendRaw(const ByteBuffer& bytes, std::uint32_t ip)
{
    socket_.sendRaw(bytes, ip);
}

} // namespace vexlinklibrary
