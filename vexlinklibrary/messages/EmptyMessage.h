/*
 * Builds or receives a message that consists of a header alone. The message id is a template
 * argument, so a query type needs little more than its id, and a received buffer is read for its
 * header only.
 */
#pragma once

#include "message/MessageId.h"
#include "message/VexlinkMessage.h"

namespace vexlinklibrary {

// A message without payload: a query whose header says everything.
template <std::uint16_t id> class EmptyMessage : public VexlinkMessage
{
public:
    static constexpr std::uint16_t messageId = id;

    EmptyMessage(const VexlinkAddress& source, const VexlinkAddress& destination)
        : VexlinkMessage(MessageHeader(id, source, destination))
    {
        // Called in this class because payloadLength() is overridden here.
        updateMessageLength();
    }
    explicit EmptyMessage(const ByteBuffer& buffer)
        : VexlinkMessage(MessageHeader(buffer))
    { }

    void encodePayload(ByteBuffer&) const override { }
    void decodePayload(const ByteBuffer&) override { }
    std::uint32_t payloadLength() const override { return 0; }
};

} // namespace vexlinklibrary
