/*
 * Supplies what the message classes share: encoding as header plus payload, and keeping the total
 * length in the header in step with both parts. Derived classes provide the payload through
 * virtual methods.
 */
#include "message/VexlinkMessage.h"

#include "message/MessageId.h"

namespace vexlinklibrary {

VexlinkMessage::VexlinkMessage(const MessageHeader& header)
    : header_(header)
{ }

void VexlinkMessage::encode(ByteBuffer& buffer) const
{
    const auto start = buffer.size();
    try {
        header_.encode(buffer);
        encodePayload(buffer);
    } catch (...) {
        // Cuts off only what this call appended: a buffer that held 40 bytes before goes back to
        // 40.
        buffer.resize(start);
        throw;
    }
}

ByteBuffer VexlinkMessage::encoded() const
{
    ByteBuffer buffer;
    encode(buffer);
    return buffer;
}

void VexlinkMessage::setFlags(std::uint16_t flags)
{
    header_.setFlags(flags);
    updateMessageLength();
}

// This flag adds no header field, so the message length stays valid. Flags 0x0100 become 0x0104
// when switched on.
void VexlinkMessage::setInformation(bool on)
{
    const std::uint16_t flags = header_.flags();
    header_.setFlags(on ? (flags | flagInformation) : (flags & ~flagInformation));
}

void VexlinkMessage::setError(std::uint16_t code, const STRING& text)
{
    header_.setError(code, text);
}

void VexlinkMessage::updateMessageLength()
{
    header_.setMessageLength(payloadLength() + header_.headerLength());
}

} // namespace vexlinklibrary
