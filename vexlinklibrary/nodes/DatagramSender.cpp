#include "nodes/DatagramSender.h"

#include "messages/AttributeMessages.h"
#include "messages/DiscoveryMessages.h"
#include "messages/ListMessages.h"

namespace vexlinklibrary {

namespace {
ByteBuffer encoded(const VexlinkMessage& message)
{
    ByteBuffer bytes;
    message.encode(bytes);
    return bytes;
}

BaseValueGroups attributeIds(std::uint16_t count)
{
    BaseValueGroups ids;
    for (std::uint16_t id = 0; id < count; ++id)
        ids.add(BaseValueGroup(id));
    return ids;
}
} // namespace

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
    socket_.sendTo(encoded(query), orBroadcast(ip));
}

void DatagramSender::sendGetNetworkInfo(std::uint16_t device, const BLOCK& serialNumber, std::uint32_t ip)
{
    socket_.sendTo(encoded(GetNetworkInfo(ownAddress_, VexlinkAddressImpl(device), serialNumber)), orBroadcast(ip));
}

void DatagramSender::sendTo(const ByteBuffer& bytes, std::uint32_t ip)
{
    socket_.sendTo(bytes, orBroadcast(ip));
}

void DatagramSender::sendGetAttributes(const VexlinkAddress& address, std::uint32_t ip)
{
    sendTo(encoded(GetAttributes(ownAddress_, address, attributeIds(23))), ip);
}

void DatagramSender::sendGetBasicAttributes(const VexlinkAddress& address, std::uint32_t ip)
{
    sendTo(encoded(GetAttributes(ownAddress_, address, attributeIds(3))), ip);
}

void DatagramSender::sendGetVDList(const VexlinkAddress& address, std::uint32_t ip)
{
    sendTo(encoded(GetVDList(ownAddress_, address, STRING())), ip);
}

void DatagramSender::sendRequestAddress(std::uint16_t device)
{
    socket_.send(encoded(RequestAddress(ownAddress_, VexlinkAddressImpl(allDevices), device)));
}

void DatagramSender::sendAddressUsed()
{
    socket_.send(encoded(AddressUsed(ownAddress_, VexlinkAddressImpl(allDevices))));
}

void DatagramSender::sendRaw(const ByteBuffer& bytes, std::uint32_t ip)
{
    socket_.sendRaw(bytes, ip);
}

} // namespace vexlinklibrary
