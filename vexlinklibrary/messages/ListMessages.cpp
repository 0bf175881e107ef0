/*
 * Encodes and decodes the virtual device list query, its answer and the description of a virtual
 * device. The query and the answer share the message id and a leading text, so their base stores
 * the text and sets up the header, while the derived classes handle the payload. Decoding passes
 * one position from field to field, so the reads must follow the order of the writes.
 */
#include "messages/ListMessages.h"

#include "messages/StoreID.h"

namespace vexlinklibrary {

using WireCodec::readValue;
using WireCodec::writeValue;

// The message length is not updated here: payloadLength() is defined in the derived classes, which
// are not yet built at this point, so each of them makes the call in its own constructor body.
GetVDListBase::GetVDListBase(const VexlinkAddress& source, const VexlinkAddress& destination, const STRING& text)
    : VexlinkMessage(MessageHeader(idGetVDList, source, destination))
    , text_(text)
{ }

GetVDListBase::GetVDListBase(const ByteBuffer& buffer)
    : VexlinkMessage(MessageHeader(buffer))
{ }

GetVDList::GetVDList(const VexlinkAddress& source, const VexlinkAddress& destination, const STRING& text)
    : GetVDListBase(source, destination, text)
{
    updateMessageLength();
}

GetVDList::GetVDList(const ByteBuffer& buffer)
    : GetVDListBase(buffer)
{
    GetVDList::decodePayload(buffer);
}

void GetVDList::encodePayload(ByteBuffer& buffer) const
{
    WireCodec::write(text_, buffer);
}

void GetVDList::decodePayload(const ByteBuffer& buffer)
{
    std::uint32_t position = payloadStart();
    WireCodec::read(buffer, position, text_);
}

GetVDListInformation::GetVDListInformation(
    const VexlinkAddress& source, const VexlinkAddress& destination, const STRING& text, const VDInfos& list)
    : GetVDListBase(source, destination, text)
    , list_(list)
{
    // GetVDList uses the same message id, so this flag is what marks the message as the answer.
    setInformation(true);
    updateMessageLength();
}

GetVDListInformation::GetVDListInformation(const ByteBuffer& buffer)
    : GetVDListBase(buffer)
{
    GetVDListInformation::decodePayload(buffer);
}

void GetVDListInformation::encodePayload(ByteBuffer& buffer) const
{
    WireCodec::write(text_, buffer);
    list_.write(buffer);
}

void GetVDListInformation::decodePayload(const ByteBuffer& buffer)
{
    std::uint32_t position = payloadStart();
    WireCodec::read(buffer, position, text_);
    // Starts right after the text, because the read above has moved position past it.
    list_.read(buffer, position);
}

DescribeVD::DescribeVD(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint8_t leadingByte,
    const BaseDataTypeValue& storeId, const STRING& text, std::uint8_t trailingByte)
    : VexlinkMessage(MessageHeader(idDescribeVD, source, destination))
    , leadingByte_(leadingByte)
    , storeId_(storeId)
    , text_(text)
    , trailingByte_(trailingByte)
{
    setFlags(flags() | flagDescribe);
}

DescribeVD::DescribeVD(const ByteBuffer& buffer)
    : VexlinkMessage(MessageHeader(buffer))
{
    DescribeVD::decodePayload(buffer);
}

void DescribeVD::encodePayload(ByteBuffer& buffer) const
{
    writeValue(leadingByte_, buffer);
    storeId_.write(buffer);
    WireCodec::write(text_, buffer);
    writeValue(trailingByte_, buffer);
}

void DescribeVD::decodePayload(const ByteBuffer& buffer)
{
    std::uint32_t position = payloadStart();
    leadingByte_ = readValue<std::uint8_t>(buffer, position);
    // Read in a statement of its own, since the code decides how the id itself is read. A number
    // takes two more bytes, so such a store id fills 1 + 2 = 3 bytes; a text has a variable
    // length.
    const auto code = readValue<std::uint8_t>(buffer, position);
    if (code == typeUnsignedShort) {
        storeId_.reset(std::make_unique<StoreID<std::uint16_t>>(code, readValue<std::uint16_t>(buffer, position)));
    } else if (code == typeString) {
        STRING id;
        WireCodec::read(buffer, position, id);
        storeId_.reset(std::make_unique<StoreID<STRING>>(code, id));
    } else {
        debugAssert(false);
    }
    WireCodec::read(buffer, position, text_);
    trailingByte_ = readValue<std::uint8_t>(buffer, position);
}

} // namespace vexlinklibrary
