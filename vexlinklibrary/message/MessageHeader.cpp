/*
 * Turns a message header into bytes and back. Both directions walk the same order: 25 fixed bytes,
 * then the error, multi-part and session fields, each present only when its flag is set. A change
 * to the layout therefore has to be made in encode, decode and updateHeaderLength together.
 * Outgoing sequence numbers come from one process-wide counter, not from the header object.
 */
#include "message/MessageHeader.h"

#include "codec/Debug.h"
#include "codec/WireCodec.h"
#include "message/MessageId.h"

#include <atomic>

namespace vexlinklibrary {

namespace {
// Process-wide, shared by every node; atomic because several library
// instances may run in one process.
std::atomic<std::uint16_t> sequenceCounter { 0 };
} // namespace

MessageHeader::MessageHeader(std::uint16_t messageId, const VexlinkAddress& source, const VexlinkAddress& destination)
    : source_(source)
    , destination_(destination)
    , messageId_(messageId)
{
    updateHeaderLength();
}

MessageHeader::MessageHeader(const ByteBuffer& buffer)
    : version_(0)
    , headerLength_(0)
    , hopCount_(0)
{
    decode(buffer);
}

// Adds up the bytes the current flags call for. A session flag alone gives 25 + 2 = 27; an error
// flag alone gives 25 + 2 for the code + the text's wire length.
void MessageHeader::updateHeaderLength()
{
    std::uint32_t length = baseHeaderLength();
    if (flags_ & flagError)
        length += 2 + errorText_.wireLength();
    if (flags_ & flagMultiPart)
        length += 6;
    if (flags_ & flagSession)
        length += 2;
    headerLength_ = length;
}

void MessageHeader::encode(ByteBuffer& buffer) const
{
    // Checked before the first write, so a refused header uses up no sequence number. With only
    // the error flag set, a text of 228 wire bytes still fits: 25 + 2 + 228 = 255.
    if (headerLength_ > 0xFF)
        throw NetworkExceptionImpl("Header too long for its length field");
    using WireCodec::writeValue;
    writeValue(version_, buffer);
    writeValue(static_cast<std::uint8_t>(headerLength_), buffer);
    writeValue(messageLength_, buffer);
    source_.encode(buffer);
    destination_.encode(buffer);
    writeValue(messageId_, buffer);
    writeValue(flags_, buffer);
    writeValue(hopCount_, buffer);
    // Relaxed order is enough because the counter publishes no other data. It wraps from 65535 to
    // 0, and sequenceNumber_ keeps its old value.
    writeValue(sequenceCounter.fetch_add(1, std::memory_order_relaxed), buffer);
    if (flags_ & flagError) {
        writeValue(errorCode_, buffer);
        WireCodec::write(errorText_, buffer);
    }
    if (flags_ & flagMultiPart) {
        debugAssert(false);
        writeValue(multiPart16_, buffer);
        writeValue(multiPart32_, buffer);
    }
    if (flags_ & flagSession)
        writeValue(sessionNumber_, buffer);
}

void MessageHeader::decode(const ByteBuffer& buffer)
{
    using WireCodec::readValue;
    // Cleared first, since a field whose flag is absent is not read below and would otherwise keep
    // the value of an earlier decode.
    errorCode_ = 0;
    errorText_.clear();
    multiPart16_ = 0;
    multiPart32_ = 0;
    sessionNumber_ = 0;
    std::uint32_t position = 0;
    version_ = readValue<std::uint8_t>(buffer, position);
    // Kept as the sender declared it, not recomputed from the flags; a message's payload is read
    // from this offset.
    headerLength_ = readValue<std::uint8_t>(buffer, position);
    messageLength_ = readValue<std::uint32_t>(buffer, position);
    source_.decode(buffer, position);
    destination_.decode(buffer, position);
    messageId_ = readValue<std::uint16_t>(buffer, position);
    flags_ = readValue<std::uint16_t>(buffer, position);
    hopCount_ = readValue<std::uint8_t>(buffer, position);
    sequenceNumber_ = readValue<std::uint16_t>(buffer, position);
    if (flags_ & flagError) {
        errorCode_ = readValue<std::uint16_t>(buffer, position);
        WireCodec::read(buffer, position, errorText_);
    }
    if (flags_ & flagMultiPart) {
        debugAssert(false);
        multiPart16_ = readValue<std::uint16_t>(buffer, position);
        multiPart32_ = readValue<std::uint32_t>(buffer, position);
    }
    if (flags_ & flagSession)
        sessionNumber_ = readValue<std::uint16_t>(buffer, position);
}

void MessageHeader::setFlags(std::uint16_t flags)
{
    flags_ = flags;
    updateHeaderLength();
}

// Does not raise flagError. The length is recomputed because, once that flag is set, it depends on
// the text.
void MessageHeader::setError(std::uint16_t code, const STRING& text)
{
    errorCode_ = code;
    errorText_ = text;
    updateHeaderLength();
}

void MessageHeader::setMultiPart(std::uint16_t a, std::uint32_t b)
{
    debugAssert(false);
    multiPart16_ = a;
    multiPart32_ = b;
}

void MessageHeader::resetSequenceNumber()
{
    sequenceCounter.store(0, std::memory_order_relaxed);
}

std::uint8_t MessageHeader::peekHeaderLength(const ByteBuffer& buffer)
{
    std::uint32_t position = 1;
    return WireCodec::readValue<std::uint8_t>(buffer, position);
}

// Needs only bytes 0 to 5, so the total length can be known before the rest of the message has
// arrived.
std::uint32_t MessageHeader::peekMessageLength(const ByteBuffer& buffer)
{
    std::uint32_t position = 2;
    return WireCodec::readValue<std::uint32_t>(buffer, position);
}

} // namespace vexlinklibrary
