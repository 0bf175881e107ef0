/*
 * Defines the messages with which nodes describe themselves, exchange network information, claim
 * or assign device numbers and are located. An object is built either from fields, for sending, or
 * from a ByteBuffer, for receiving; encodePayload() and decodePayload() carry the fields behind
 * the header to bytes and back. payloadLength() gives the size of that payload in bytes, so it has
 * to agree with what encodePayload() appends.
 */
#pragma once

#include "message/NetworkInfoRecord.h"
#include "message/VexlinkMessage.h"
#include "messages/NetworkInfoInterface.h"
#include "messages/SessionMessages.h"
#include "values/ValueGroupsImpl.h"

namespace vexlinklibrary {

// A node's self-description: a query (no information flag) asks the
// addressed devices to describe themselves; the information form answers
// or announces.
class DiscoInfo : public VexlinkMessage
{
public:
    // Device address, cost, network id and maximum message size have members and getters but no
    // parameter here; apart from the two addresses, a caller chooses only the serial number, the
    // network record and the keep-alive period.
    DiscoInfo(const VexlinkAddress& source, const VexlinkAddress& destination, const BLOCK& serialNumber,
        const NetworkInfoRecord& networkInfo, std::uint16_t keepAlivePeriod);
    explicit DiscoInfo(const ByteBuffer& buffer);

    void encodePayload(ByteBuffer& buffer) const override;
    void decodePayload(const ByteBuffer& buffer) override;
    // The serial number is counted with size(), where the other messages here use wireLength().
    // The 31 therefore has to cover whatever size() leaves out, besides the fixed-width fields and
    // the network record.
    std::uint32_t payloadLength() const override { return 31 + serialNumber_.size(); }

    std::uint16_t deviceAddress() const { return deviceAddress_; }
    std::uint8_t cost() const { return cost_; }
    const BLOCK& serialNumber() const { return serialNumber_; }
    std::uint32_t maxMessageSize() const { return maxMessageSize_; }
    std::uint16_t keepAlivePeriod() const { return keepAlivePeriod_; }
    std::uint8_t networkId() const { return networkId_; }
    const NetworkInfoRecord& networkInfo() const { return networkInfo_; }
    // The period has a fixed width, so payloadLength() is the same before and after the change.
    void setKeepAlivePeriod(std::uint16_t period) { keepAlivePeriod_ = period; }

private:
    std::uint16_t deviceAddress_ = 0;
    BLOCK serialNumber_;
    NetworkInfoRecord networkInfo_;
    std::uint8_t cost_ = 0;
    std::uint8_t networkId_ = 0;
    std::uint16_t keepAlivePeriod_ = 0;
    std::uint32_t maxMessageSize_ = 0;
};

// Holds the serial number that the query and its answer have in common. The protected constructors
// leave creation to the derived classes.
class GetNetworkInfoBase : public VexlinkMessage
{
public:
    const BLOCK& serialNumber() const { return serialNumber_; }

protected:
    GetNetworkInfoBase(const VexlinkAddress& source, const VexlinkAddress& destination, const BLOCK& serialNumber);
    explicit GetNetworkInfoBase(const ByteBuffer& buffer);

    BLOCK serialNumber_;
};

class GetNetworkInfo : public GetNetworkInfoBase
{
public:
    GetNetworkInfo(const VexlinkAddress& source, const VexlinkAddress& destination, const BLOCK& serialNumber);
    explicit GetNetworkInfo(const ByteBuffer& buffer);

    void encodePayload(ByteBuffer& buffer) const override;
    void decodePayload(const ByteBuffer& buffer) override;
    // The serial number is the whole payload of the query; the answer adds its interfaces to it.
    std::uint32_t payloadLength() const override { return serialNumber_.wireLength(); }
};

using NetworkInfoInterfaces = ValueGroupsImpl<NetworkInfoInterface, std::uint16_t>;

class GetNetworkInfoInformation : public GetNetworkInfoBase
{
public:
    GetNetworkInfoInformation(const VexlinkAddress& source, const VexlinkAddress& destination,
        const BLOCK& serialNumber, const NetworkInfoInterfaces& interfaces);
    // One interface: id 0xFFFF, network 1, the given record.
    GetNetworkInfoInformation(const VexlinkAddress& source, const VexlinkAddress& destination,
        const BLOCK& serialNumber, const NetworkInfoRecord& networkInfo);
    explicit GetNetworkInfoInformation(const ByteBuffer& buffer);

    void encodePayload(ByteBuffer& buffer) const override;
    void decodePayload(const ByteBuffer& buffer) override;
    // interfaces_.size() is a length in bytes, to which each interface contributes its fixed 24;
    // it is not the number of interfaces.
    std::uint32_t payloadLength() const override { return serialNumber_.wireLength() + interfaces_.size(); }

    const NetworkInfoInterfaces& interfaces() const { return interfaces_; }

private:
    NetworkInfoInterfaces interfaces_;
};

// Takes constructors, payload handling and accessors from the template; only the message id is its
// own.
class RequestAddress : public DeviceAddressMessage<idRequestAddress>
{
public:
    using DeviceAddressMessage::DeviceAddressMessage;
};

// Says that the sender uses its source device number.
class AddressUsed : public VexlinkMessage
{
public:
    AddressUsed(const VexlinkAddress& source, const VexlinkAddress& destination);
    explicit AddressUsed(const ByteBuffer& buffer);

    void encodePayload(ByteBuffer&) const override { }
    void decodePayload(const ByteBuffer&) override { }
    std::uint32_t payloadLength() const override { return 0; }

    // The payload is empty, so the number can only come from the source address in the header.
    std::uint16_t usedAddress() const { return sourceAddress().device(); }
};

class SetAddress : public VexlinkMessage
{
public:
    SetAddress(const VexlinkAddress& source, const VexlinkAddress& destination, const BLOCK& serialNumber,
        std::uint16_t newDeviceAddress, const NetworkInfoRecord& networkInfo);
    explicit SetAddress(const ByteBuffer& buffer);

    void encodePayload(ByteBuffer& buffer) const override;
    void decodePayload(const ByteBuffer& buffer) override;
    // The 22 covers the 16-bit device address, the 8-bit network id and the network record: 2 + 1
    // leaves 19 bytes for the record. A change to one of these fields has to change this number
    // too.
    std::uint32_t payloadLength() const override { return serialNumber_.wireLength() + 22; }

    const BLOCK& serialNumber() const { return serialNumber_; }
    std::uint16_t newDeviceAddress() const { return newDeviceAddress_; }
    std::uint8_t networkId() const { return networkId_; }
    const NetworkInfoRecord& networkInfo() const { return networkInfo_; }

private:
    BLOCK serialNumber_;
    std::uint16_t newDeviceAddress_ = 0;
    std::uint8_t networkId_ = 0;
    NetworkInfoRecord networkInfo_;
};

class Locate : public VexlinkMessage
{
public:
    Locate(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t locateValue,
        const BLOCK& serialNumber);
    explicit Locate(const ByteBuffer& buffer);

    void encodePayload(ByteBuffer& buffer) const override;
    void decodePayload(const ByteBuffer& buffer) override;
    // Two bytes for the 16-bit locate value, then the serial number with its variable length.
    std::uint32_t payloadLength() const override { return 2 + serialNumber_.wireLength(); }

    std::uint16_t locateValue() const { return locateValue_; }
    const BLOCK& serialNumber() const { return serialNumber_; }

private:
    std::uint16_t locateValue_ = 0;
    BLOCK serialNumber_;
};

} // namespace vexlinklibrary
