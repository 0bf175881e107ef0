/*
 * Carries two 16-bit values, the session number and then the flag mask, as a four-byte payload.
 * Encoding and decoding keep the same order, and payloadLength in the header states the fixed
 * size.
 */
#include "messages/SessionMessages.h"

#include "codec/WireCodec.h"
#include "message/MessageId.h"

namespace vexlinklibrary {

using WireCodec::readValue;
using WireCodec::writeValue;

Hello::Hello(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t sessionNumber,
    std::uint16_t flagMask)
    : VexlinkMessage(MessageHeader(idHello, source, destination))
    , sessionNumber_(sessionNumber)
    , flagMask_(flagMask)
{
    updateMessageLength();
}

Hello::Hello(const ByteBuffer& buffer)
    : VexlinkMessage(MessageHeader(buffer))
{
    // The header is parsed first; the qualified name then binds the call to this class's decoder.
    Hello::decodePayload(buffer);
}

void Hello::encodePayload(ByteBuffer& buffer) const
{
    writeValue(sessionNumber_, buffer);
    writeValue(flagMask_, buffer);
}

void Hello::decodePayload(const ByteBuffer& buffer)
{
    std::uint32_t position = payloadStart();
    sessionNumber_ = readValue<std::uint16_t>(buffer, position);
    flagMask_ = readValue<std::uint16_t>(buffer, position);
}

} // namespace vexlinklibrary
