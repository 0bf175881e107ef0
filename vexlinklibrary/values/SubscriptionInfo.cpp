/*
 * Puts two subscription records on the wire field by field and reads them back in the same order.
 * Nothing marks where a field starts, so a changed order or width in one direction shifts
 * everything decoded after it.
 */
#include "values/SubscriptionInfo.h"

#include "codec/WireCodec.h"

namespace vexlinklibrary {

using WireCodec::readValue;
using WireCodec::writeValue;

void SubscriptionInfo::write(ByteBuffer& buffer) const
{
    writeValue(publisherSvId, buffer);
    writeValue(subscriptionType, buffer);
    subscriberAddress.encode(buffer);
    writeValue(subscriberSvId, buffer);
    // Reserved fields are sent as stored rather than forced to zero, so received values survive a
    // round trip.
    writeValue(reserved1, buffer);
    writeValue(reserved2, buffer);
    writeValue(parameter, buffer);
}

void SubscriptionInfo::read(const ByteBuffer& buffer, std::uint32_t& position)
{
    // Each field is assigned as soon as it is decoded; if a later read throws, the earlier ones
    // already hold new values.
    publisherSvId = readValue<std::uint16_t>(buffer, position);
    subscriptionType = readValue<std::uint8_t>(buffer, position);
    subscriberAddress.decode(buffer, position);
    subscriberSvId = readValue<std::uint16_t>(buffer, position);
    reserved1 = readValue<std::uint8_t>(buffer, position);
    reserved2 = readValue<std::uint16_t>(buffer, position);
    parameter = readValue<std::uint16_t>(buffer, position);
}

void ShortSubscriptionInfo::write(ByteBuffer& buffer) const
{
    writeValue(publisherSvId, buffer);
    writeValue(subscriberSvId, buffer);
}

void ShortSubscriptionInfo::read(const ByteBuffer& buffer, std::uint32_t& position)
{
    publisherSvId = readValue<std::uint16_t>(buffer, position);
    subscriberSvId = readValue<std::uint16_t>(buffer, position);
}

} // namespace vexlinklibrary
