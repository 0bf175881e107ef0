#pragma once

#include "codec/WireCodec.h"
#include "message/MessageId.h"
#include "message/VexlinkMessage.h"

namespace vexlinklibrary {

// Opens a session: the sender's session number and the flags it supports.
class Hello : public VexlinkMessage
{
public:
    Hello(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t sessionNumber,
        std::uint16_t flagMask);
    explicit Hello(const ByteBuffer& buffer);

    void encodePayload(ByteBuffer& buffer) const override;
    void decodePayload(const ByteBuffer& buffer) override;
    std::uint32_t payloadLength() const override { return 4; }

    std::uint16_t sessionNumber() const { return sessionNumber_; }

private:
    std::uint16_t sessionNumber_ = 0;
    std::uint16_t flagMask_ = 0;
};

// A payload of one device address: the address asked for, or the address of
// the node that leaves.
template <std::uint16_t id> class DeviceAddressMessage : public VexlinkMessage
{
public:
    static constexpr std::uint16_t messageId = id;

    DeviceAddressMessage(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t deviceAddress)
        : VexlinkMessage(MessageHeader(id, source, destination))
        , deviceAddress_(deviceAddress)
    {
        updateMessageLength();
    }
    explicit DeviceAddressMessage(const ByteBuffer& buffer)
        : VexlinkMessage(MessageHeader(buffer))
    {
        DeviceAddressMessage::decodePayload(buffer);
    }

    void encodePayload(ByteBuffer& buffer) const override { WireCodec::writeValue(deviceAddress_, buffer); }
    void decodePayload(const ByteBuffer& buffer) override
    {
        std::uint32_t position = payloadStart();
        deviceAddress_ = WireCodec::readValue<std::uint16_t>(buffer, position);
    }
    std::uint32_t payloadLength() const override { return 2; }

    std::uint16_t deviceAddress() const { return deviceAddress_; }

private:
    std::uint16_t deviceAddress_ = 0;
};

// Announces that the node with this device address leaves.
class Goodbye : public DeviceAddressMessage<idGoodbye>
{
public:
    using DeviceAddressMessage::DeviceAddressMessage;
};

} // namespace vexlinklibrary
