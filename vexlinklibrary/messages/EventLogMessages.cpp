/*
 * Turns event log entries and the two subscription messages into bytes and back. Writing appends
 * the fields to the buffer; reading passes one running position from field to field, so each read
 * begins where the one before it ended. The write and read sequences must therefore keep the same
 * fields, order and widths.
 */
#include "messages/EventLogMessages.h"

namespace vexlinklibrary {

using WireCodec::readValue;
using WireCodec::writeValue;

void EventLogInfo::write(ByteBuffer& buffer) const
{
    writeValue(firstNumber, buffer);
    writeValue(secondNumber, buffer);
    writeValue(byteValue, buffer);
    writeValue(longValue, buffer);
    WireCodec::write(firstText, buffer);
    WireCodec::write(secondText, buffer);
    WireCodec::write(thirdText, buffer);
    WireCodec::write(dataBlock, buffer);
}

void EventLogInfo::read(const ByteBuffer& buffer, std::uint32_t& position)
{
    firstNumber = readValue<std::uint16_t>(buffer, position);
    secondNumber = readValue<std::uint16_t>(buffer, position);
    byteValue = readValue<std::uint8_t>(buffer, position);
    longValue = readValue<std::uint32_t>(buffer, position);
    WireCodec::read(buffer, position, firstText);
    WireCodec::read(buffer, position, secondText);
    WireCodec::read(buffer, position, thirdText);
    WireCodec::read(buffer, position, dataBlock);
}

std::uint32_t EventLogInfo::size() const
{
    // The 9 is 2 + 2 + 1 + 4 for the two 16-bit numbers, the byte and the 32-bit value. A field
    // added to write() and read() has to be counted here as well.
    return 9 + firstText.wireLength() + secondText.wireLength() + thirdText.wireLength() + dataBlock.wireLength();
}

SubscribeEventLog::SubscribeEventLog(
    const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t wordValue, std::uint32_t selector)
    : VexlinkMessage(MessageHeader(idSubscribeEventLog, source, destination))
    , wordValue_(wordValue)
    , selector_(selector)
{
    updateMessageLength();
}

SubscribeEventLog::SubscribeEventLog(const ByteBuffer& buffer)
    : VexlinkMessage(MessageHeader(buffer))
{
    // Decoding waits for this constructor body because the initializers of wordValue_ and
    // selector_ run after the base is built; values decoded in the base constructor would be set
    // back to 0.
    SubscribeEventLog::decodePayload(buffer);
}

void SubscribeEventLog::encodePayload(ByteBuffer& buffer) const
{
    writeValue(wordValue_, buffer);
    writeValue(selector_, buffer);
}

void SubscribeEventLog::decodePayload(const ByteBuffer& buffer)
{
    std::uint32_t position = payloadStart();
    wordValue_ = readValue<std::uint16_t>(buffer, position);
    selector_ = readValue<std::uint32_t>(buffer, position);
}

UnSubscribeEventLog::UnSubscribeEventLog(
    const VexlinkAddress& source, const VexlinkAddress& destination, std::uint32_t selector)
    : VexlinkMessage(MessageHeader(idUnSubscribeEventLog, source, destination))
    , selector_(selector)
{
    updateMessageLength();
}

UnSubscribeEventLog::UnSubscribeEventLog(const ByteBuffer& buffer)
    : VexlinkMessage(MessageHeader(buffer))
{
    UnSubscribeEventLog::decodePayload(buffer);
}

void UnSubscribeEventLog::encodePayload(ByteBuffer& buffer) const
{
    writeValue(selector_, buffer);
}

void UnSubscribeEventLog::decodePayload(const ByteBuffer& buffer)
{
    std::uint32_t position = payloadStart();
    selector_ = readValue<std::uint32_t>(buffer, position);
}

} // namespace vexlinklibrary
