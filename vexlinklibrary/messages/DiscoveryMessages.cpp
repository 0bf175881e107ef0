/*
 * Builds the messages for discovery, network data and address assignment, writes their payloads
 * and reads them back. A constructor for sending gives id and addresses to the header, stores the
 * payload fields and then has the message length computed. A constructor for receiving decodes the
 * header first, because the payload starts where the declared header length ends, and then reads
 * the payload if there is one. The fields carry no tags, so each encodePayload and its
 * decodePayload must keep the same order.
 */
#include "messages/DiscoveryMessages.h"

#include "message/MessageId.h"

namespace vexlinklibrary {

using WireCodec::readValue;
using WireCodec::writeValue;

void NetworkInfoInterface::write(ByteBuffer& buffer) const
{
    writeValue(interfaceId, buffer);
    writeValue(networkId, buffer);
    networkInfo.encode(buffer);
}

// Takes 4 + 1 + 19 = 24 bytes. The first two fields are already overwritten if the record behind
// them turns out to be too short.
void NetworkInfoInterface::read(const ByteBuffer& buffer, std::uint32_t& position)
{
    interfaceId = readValue<std::uint32_t>(buffer, position);
    networkId = readValue<std::uint8_t>(buffer, position);
    networkInfo.decode(buffer, position);
}

// The device number travels twice, in the header's source address and again in the payload, and
// both come from source. Cost and network id start at 1, the maximum message size at 0x8000, which
// is 32768.
DiscoInfo::DiscoInfo(const VexlinkAddress& source, const VexlinkAddress& destination, const BLOCK& serialNumber,
    const NetworkInfoRecord& networkInfo, std::uint16_t keepAlivePeriod)
    : VexlinkMessage(MessageHeader(idDiscoInfo, source, destination))
    , deviceAddress_(source.device())
    , serialNumber_(serialNumber)
    , networkInfo_(networkInfo)
    , cost_(1)
    , networkId_(1)
    , keepAlivePeriod_(keepAlivePeriod)
    , maxMessageSize_(0x8000)
{
    // Has to come last, when the payload fields are set, because it asks payloadLength for their
    // size.
    updateMessageLength();
}

// Takes the id from the buffer without comparing it with idDiscoInfo, so the caller must have
// chosen the class by the id beforehand.
DiscoInfo::DiscoInfo(const ByteBuffer& buffer)
    : VexlinkMessage(MessageHeader(buffer))
{
    // During construction the call cannot reach an override in a further derived class; the
    // qualified name makes that visible.
    DiscoInfo::decodePayload(buffer);
}

void DiscoInfo::encodePayload(ByteBuffer& buffer) const
{
    writeValue(deviceAddress_, buffer);
    writeValue(cost_, buffer);
    WireCodec::write(serialNumber_, buffer);
    writeValue(maxMessageSize_, buffer);
    writeValue(keepAlivePeriod_, buffer);
    writeValue(networkId_, buffer);
    networkInfo_.encode(buffer);
}

void DiscoInfo::decodePayload(const ByteBuffer& buffer)
{
    // Counts from the start of the buffer, so the message must begin at byte 0. Besides the serial
    // number, the payload takes 2 + 1 + 4 + 2 + 1 + 19 = 29 bytes.
    std::uint32_t position = payloadStart();
    deviceAddress_ = readValue<std::uint16_t>(buffer, position);
    cost_ = readValue<std::uint8_t>(buffer, position);
    WireCodec::read(buffer, position, serialNumber_);
    maxMessageSize_ = readValue<std::uint32_t>(buffer, position);
    keepAlivePeriod_ = readValue<std::uint16_t>(buffer, position);
    networkId_ = readValue<std::uint8_t>(buffer, position);
    networkInfo_.decode(buffer, position);
}

// Common part of the request and its Information form, which share one id. The message length is
// left to the derived constructors, since a virtual call made here would not reach their
// payloadLength.
GetNetworkInfoBase::GetNetworkInfoBase(
    const VexlinkAddress& source, const VexlinkAddress& destination, const BLOCK& serialNumber)
    : VexlinkMessage(MessageHeader(idGetNetworkInfo, source, destination))
    , serialNumber_(serialNumber)
{ }

// Decodes the header only; serialNumber_ is filled by the derived class's decodePayload.
GetNetworkInfoBase::GetNetworkInfoBase(const ByteBuffer& buffer)
    : VexlinkMessage(MessageHeader(buffer))
{ }

GetNetworkInfo::GetNetworkInfo(
    const VexlinkAddress& source, const VexlinkAddress& destination, const BLOCK& serialNumber)
    : GetNetworkInfoBase(source, destination, serialNumber)
{
    updateMessageLength();
}

GetNetworkInfo::GetNetworkInfo(const ByteBuffer& buffer)
    : GetNetworkInfoBase(buffer)
{
    GetNetworkInfo::decodePayload(buffer);
}

void GetNetworkInfo::encodePayload(ByteBuffer& buffer) const
{
    WireCodec::write(serialNumber_, buffer);
}

void GetNetworkInfo::decodePayload(const ByteBuffer& buffer)
{
    std::uint32_t position = payloadStart();
    WireCodec::read(buffer, position, serialNumber_);
}

GetNetworkInfoInformation::GetNetworkInfoInformation(const VexlinkAddress& source, const VexlinkAddress& destination,
    const BLOCK& serialNumber, const NetworkInfoInterfaces& interfaces)
    : GetNetworkInfoBase(source, destination, serialNumber)
    , interfaces_(interfaces)
{
    // This flag is all that sets the header apart from a request's, as the id is the same.
    setInformation(true);
    updateMessageLength();
}

// Short form for a node that reports a single interface: it wraps the record in a list of one
// entry.
GetNetworkInfoInformation::GetNetworkInfoInformation(const VexlinkAddress& source, const VexlinkAddress& destination,
    const BLOCK& serialNumber, const NetworkInfoRecord& networkInfo)
    : GetNetworkInfoBase(source, destination, serialNumber)
{
    // Added before updateMessageLength, so that the entry is in the list when the payload length
    // is asked for.
    interfaces_.add(NetworkInfoInterface(0xFFFF, 1, networkInfo));
    setInformation(true);
    updateMessageLength();
}

GetNetworkInfoInformation::GetNetworkInfoInformation(const ByteBuffer& buffer)
    : GetNetworkInfoBase(buffer)
{
    GetNetworkInfoInformation::decodePayload(buffer);
}

void GetNetworkInfoInformation::encodePayload(ByteBuffer& buffer) const
{
    WireCodec::write(serialNumber_, buffer);
    interfaces_.write(buffer);
}

void GetNetworkInfoInformation::decodePayload(const ByteBuffer& buffer)
{
    std::uint32_t position = payloadStart();
    // The serial number comes first, as in the request; the interface list follows it directly.
    WireCodec::read(buffer, position, serialNumber_);
    interfaces_.read(buffer, position);
}

AddressUsed::AddressUsed(const VexlinkAddress& source, const VexlinkAddress& destination)
    : VexlinkMessage(MessageHeader(idAddressUsed, source, destination))
{
    updateMessageLength();
}

// Reads nothing beyond the header.
AddressUsed::AddressUsed(const ByteBuffer& buffer)
    : VexlinkMessage(MessageHeader(buffer))
{ }

// The destination in the header says who receives the message, while newDeviceAddress is payload
// and does not affect where it goes. The network id is fixed at 1 here; a received message brings
// its own.
SetAddress::SetAddress(const VexlinkAddress& source, const VexlinkAddress& destination, const BLOCK& serialNumber,
    std::uint16_t newDeviceAddress, const NetworkInfoRecord& networkInfo)
    : VexlinkMessage(MessageHeader(idSetAddress, source, destination))
    , serialNumber_(serialNumber)
    , newDeviceAddress_(newDeviceAddress)
    , networkId_(1)
    , networkInfo_(networkInfo)
{
    updateMessageLength();
}

SetAddress::SetAddress(const ByteBuffer& buffer)
    : VexlinkMessage(MessageHeader(buffer))
{
    SetAddress::decodePayload(buffer);
}

void SetAddress::encodePayload(ByteBuffer& buffer) const
{
    WireCodec::write(serialNumber_, buffer);
    writeValue(newDeviceAddress_, buffer);
    writeValue(networkId_, buffer);
    networkInfo_.encode(buffer);
}

void SetAddress::decodePayload(const ByteBuffer& buffer)
{
    // Behind the serial number come 2 + 1 + 19 = 22 bytes: device address, network id and network
    // record.
    std::uint32_t position = payloadStart();
    WireCodec::read(buffer, position, serialNumber_);
    newDeviceAddress_ = readValue<std::uint16_t>(buffer, position);
    networkId_ = readValue<std::uint8_t>(buffer, position);
    networkInfo_.decode(buffer, position);
}

Locate::Locate(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t locateValue,
    const BLOCK& serialNumber)
    : VexlinkMessage(MessageHeader(idLocate, source, destination))
    , locateValue_(locateValue)
    , serialNumber_(serialNumber)
{
    updateMessageLength();
}

Locate::Locate(const ByteBuffer& buffer)
    : VexlinkMessage(MessageHeader(buffer))
{
    Locate::decodePayload(buffer);
}

void Locate::encodePayload(ByteBuffer& buffer) const
{
    // The value goes before the serial number here, whereas SetAddress and GetNetworkInfo write
    // the serial number first.
    writeValue(locateValue_, buffer);
    WireCodec::write(serialNumber_, buffer);
}

void Locate::decodePayload(const ByteBuffer& buffer)
{
    std::uint32_t position = payloadStart();
    locateValue_ = readValue<std::uint16_t>(buffer, position);
    WireCodec::read(buffer, position, serialNumber_);
}

} // namespace vexlinklibrary
