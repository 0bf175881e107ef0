/*
 * Encodes and decodes the two messages that address a subscriber without listing state variables.
 * Both payloads begin with the subscriber's address and the subscription type, and the subscribing
 * form adds a parameter and options. Each decoder reads the fields in exactly the order its
 * encoder writes them, and the constant lengths in the header depend on that layout.
 */
#include "messages/SubscriptionMessages.h"

namespace vexlinklibrary {

using WireCodec::readValue;
using WireCodec::writeValue;

SVSubscribeAll::SVSubscribeAll(const VexlinkAddress& source, const VexlinkAddress& destination,
    const VexlinkAddress& subscriber, std::uint8_t subscriptionType, std::uint16_t parameter, std::uint16_t options)
    : VexlinkMessage(MessageHeader(idSVSubscribeAll, source, destination))
    , subscriberAddress_(subscriber)
    , subscriptionType_(subscriptionType)
    , parameter_(parameter)
    , options_(options)
{
    updateMessageLength();
}

SVSubscribeAll::SVSubscribeAll(const ByteBuffer& buffer)
    : VexlinkMessage(MessageHeader(buffer))
{
    // Runs in the constructor body, when subscriberAddress_ and the other fields exist and can be
    // overwritten.
    SVSubscribeAll::decodePayload(buffer);
}

void SVSubscribeAll::encodePayload(ByteBuffer& buffer) const
{
    // The subscriber is written into the payload separately from the header's source, so the two
    // addresses can differ.
    subscriberAddress_.encode(buffer);
    writeValue(subscriptionType_, buffer);
    writeValue(parameter_, buffer);
    writeValue(options_, buffer);
}

void SVSubscribeAll::decodePayload(const ByteBuffer& buffer)
{
    std::uint32_t position = payloadStart();
    // Decoding the address advances position to the type byte; each read after it continues from
    // where the last one stopped.
    subscriberAddress_.decode(buffer, position);
    subscriptionType_ = readValue<std::uint8_t>(buffer, position);
    parameter_ = readValue<std::uint16_t>(buffer, position);
    options_ = readValue<std::uint16_t>(buffer, position);
}

SVUnSubscribeAll::SVUnSubscribeAll(const VexlinkAddress& source, const VexlinkAddress& destination,
    const VexlinkAddress& subscriber, std::uint8_t subscriptionType)
    : VexlinkMessage(MessageHeader(idSVUnSubscribeAll, source, destination))
    , subscriberAddress_(subscriber)
    , subscriptionType_(subscriptionType)
{
    updateMessageLength();
}

SVUnSubscribeAll::SVUnSubscribeAll(const ByteBuffer& buffer)
    : VexlinkMessage(MessageHeader(buffer))
{
    SVUnSubscribeAll::decodePayload(buffer);
}

void SVUnSubscribeAll::encodePayload(ByteBuffer& buffer) const
{
    // These two fields are the whole payload, so it cannot be read as an SVSubscribeAll, which
    // expects four more bytes.
    subscriberAddress_.encode(buffer);
    writeValue(subscriptionType_, buffer);
}

void SVUnSubscribeAll::decodePayload(const ByteBuffer& buffer)
{
    std::uint32_t position = payloadStart();
    subscriberAddress_.decode(buffer, position);
    subscriptionType_ = readValue<std::uint8_t>(buffer, position);
}

} // namespace vexlinklibrary
