/*
 * Holds a message header in memory, both for sending and after receipt. A header built from an id
 * and two addresses starts with version 2, hop count 8 and no flags, while one built from a buffer
 * takes these values from the bytes. The flags decide which optional fields are encoded, and
 * storing such a field does not raise its flag, so a sender has to do both. The message length is
 * set from outside, because the header does not know its payload.
 */
#pragma once

#include "codec/ByteBuffer.h"
#include "codec/DataTypes.h"
#include "message/VexlinkAddress.h"

#include <cstdint>

namespace vexlinklibrary {

// The 25-byte fixed header and the optional fields its flags announce.
class MessageHeader
{
public:
    // The addresses are copied into members, so the objects passed in need not outlive the call.
    MessageHeader(std::uint16_t messageId, const VexlinkAddress& source, const VexlinkAddress& destination);
    explicit MessageHeader(const ByteBuffer& buffer);
    MessageHeader(const MessageHeader&) = default;
    MessageHeader& operator=(const MessageHeader&) = default;
    ~MessageHeader() = default;

    // Takes the next process-wide sequence number. Throws NetworkExceptionImpl,
    // appending nothing, when the header does not fit its one-byte length.
    void encode(ByteBuffer& buffer) const;
    void decode(const ByteBuffer& buffer);

    std::uint8_t version() const { return version_; }
    // Computed in 32 bits: above 255 the header cannot be encoded.
    std::uint32_t headerLength() const { return headerLength_; }
    std::uint32_t messageLength() const { return messageLength_; }
    std::uint16_t messageId() const { return messageId_; }
    const VexlinkAddressImpl& sourceAddress() const { return source_; }
    const VexlinkAddressImpl& destinationAddress() const { return destination_; }
    std::uint16_t flags() const { return flags_; }
    std::uint8_t hopCount() const { return hopCount_; }
    // Meaningful after decode only: encode writes a number from the shared counter and does not
    // store it here.
    std::uint16_t sequenceNumber() const { return sequenceNumber_; }
    std::uint16_t errorCode() const { return errorCode_; }
    const STRING& errorText() const { return errorText_; }
    std::uint16_t multiPart16() const { return multiPart16_; }
    std::uint32_t multiPart32() const { return multiPart32_; }
    std::uint16_t sessionNumber() const { return sessionNumber_; }

    bool isInformation() const { return (flags_ & 0x0004) != 0; }
    bool isError() const { return (flags_ & 0x0008) != 0; }
    bool hasSessionNumber() const { return (flags_ & 0x0100) != 0; }

    void setMessageLength(std::uint32_t length) { messageLength_ = length; }
    void setFlags(std::uint16_t flags);
    void setError(std::uint16_t code, const STRING& text);
    void setMultiPart(std::uint16_t a, std::uint32_t b);
    // No length update is needed: the field takes two bytes whatever its value, and its flag alone
    // decides whether it is present.
    void setSessionNumber(std::uint16_t number) { sessionNumber_ = number; }

    // The fixed fields: version 1, header length 1, message length 4, two addresses of 6, id 2,
    // flags 2, hop count 1 and sequence number 2.
    static std::uint32_t baseHeaderLength() { return 25; }
    // Acts on the counter shared by the whole process, so the next header encoded by any node gets
    // number 0.
    static void resetSequenceNumber();
    static std::uint8_t peekHeaderLength(const ByteBuffer& buffer);
    static std::uint32_t peekMessageLength(const ByteBuffer& buffer);

private:
    void updateHeaderLength();

    std::uint8_t version_ = 2;
    std::uint32_t headerLength_ = 25;
    std::uint32_t messageLength_ = 0;
    VexlinkAddressImpl source_;
    VexlinkAddressImpl destination_;
    std::uint16_t messageId_ = 0;
    std::uint16_t flags_ = 0;
    std::uint8_t hopCount_ = 8;
    std::uint16_t sequenceNumber_ = 0;
    std::uint16_t errorCode_ = 0;
    STRING errorText_;
    std::uint16_t multiPart16_ = 0;
    std::uint32_t multiPart32_ = 0;
    std::uint16_t sessionNumber_ = 0;
};

} // namespace vexlinklibrary
