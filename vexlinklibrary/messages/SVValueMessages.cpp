/*
 * Sends and reads a request that holds ids with texts in memory but puts only the ids on the wire.
 * encodePayload, payloadLength and readValueStringIds share one layout, a 16-bit count and then
 * 16-bit ids, so they must change together.
 */
#include "messages/SVValueMessages.h"

namespace vexlinklibrary {

void readValueStringIds(const ByteBuffer& buffer, std::uint32_t& position, SVIDValueStrings& list)
{
    const auto count = WireCodec::readValue<std::uint16_t>(buffer, position);
    for (std::uint32_t i = 0; i < count; ++i)
        list.adopt(std::make_unique<SVIDValueString>(WireCodec::readValue<std::uint16_t>(buffer, position)));
}

MultiSVGetValueString::MultiSVGetValueString(
    const VexlinkAddress& source, const VexlinkAddress& destination, const SVIDValueStrings& records)
    : ListForm(source, destination, records)
{
    // The base measured the texts too; only the identifiers travel.
    updateMessageLength();
}

MultiSVGetValueString::MultiSVGetValueString(const ByteBuffer& buffer)
    : ListForm(buffer)
{ }

void MultiSVGetValueString::encodePayload(ByteBuffer& buffer) const
{
    // Checked before the first write, so a list that is too long leaves the buffer untouched.
    if (records_.itemCount() > SVIDValueStrings::maxCount)
        throw NetworkExceptionImpl("Too many items for the list count");
    WireCodec::writeValue(records_.count(), buffer);
    for (std::uint32_t i = 0; i < records_.itemCount(); ++i)
        WireCodec::writeValue(records_.at(i).id, buffer);
}

std::uint32_t MultiSVGetValueString::payloadLength() const
{
    // Three records give 2 + 2 * 3 = 8 bytes, however long their texts are.
    return 2 + 2 * static_cast<std::uint32_t>(records_.itemCount());
}

} // namespace vexlinklibrary
