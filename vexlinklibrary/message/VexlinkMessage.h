#pragma once

#include "codec/ByteBuffer.h"
#include "message/MessageHeader.h"

namespace vexlinklibrary {

// Base of every message class: the header; each class adds its payload.
class VexlinkMessage
{
public:
    explicit VexlinkMessage(const MessageHeader& header);
    VexlinkMessage(const VexlinkMessage&) = default;
    VexlinkMessage& operator=(const VexlinkMessage&) = default;
    virtual ~VexlinkMessage() = default;

    virtual void encodePayload(ByteBuffer& buffer) const = 0;
    virtual void decodePayload(const ByteBuffer& buffer) = 0;
    virtual std::uint32_t payloadLength() const = 0;

    // Header, then payload. On failure (a count or text that does not fit)
    // throws NetworkExceptionImpl and leaves the buffer as it was.
    void encode(ByteBuffer& buffer) const;
    // The encoded message in a buffer of its own.
    ByteBuffer encoded() const;

    const MessageHeader& header() const { return header_; }
    std::uint16_t flags() const { return header_.flags(); }
    void setFlags(std::uint16_t flags);
    void setInformation(bool on);
    void setSessionNumber(std::uint16_t number) { header_.setSessionNumber(number); }
    void setError(std::uint16_t code, const STRING& text);
    void updateMessageLength();

    const VexlinkAddressImpl& sourceAddress() const { return header_.sourceAddress(); }
    const VexlinkAddressImpl& destinationAddress() const { return header_.destinationAddress(); }

protected:
    // Where the payload of a received message starts.
    std::uint32_t payloadStart() const { return header_.headerLength(); }

private:
    MessageHeader header_;
};

} // namespace vexlinklibrary
