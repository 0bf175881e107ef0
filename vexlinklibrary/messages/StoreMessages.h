/*
 * Carries an action, a number, a name and an option in one payload shared by store and recall
 * messages. The template holds the fields and does all encoding and decoding, and the classes
 * built on it choose the id and whether the message is an information form. Fields travel in a
 * fixed order, with the variable-length name before the last byte.
 */
#pragma once

#include "message/MessageId.h"
#include "message/VexlinkMessage.h"

namespace vexlinklibrary {

// Action code, number, name and option: the payload of store and recall.
template <std::uint16_t id> class StoreLikeMessage : public VexlinkMessage
{
public:
    static constexpr std::uint16_t messageId = id;

    StoreLikeMessage(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint8_t action,
        std::uint16_t number, const STRING& name, std::uint8_t option)
        : VexlinkMessage(MessageHeader(id, source, destination))
        , action_(action)
        , number_(number)
        , name_(name)
        , option_(option)
    {
        // Has to follow the member initialisers, because the length depends on name_.
        updateMessageLength();
    }
    explicit StoreLikeMessage(const ByteBuffer& buffer)
        : VexlinkMessage(MessageHeader(buffer))
    {
        StoreLikeMessage::decodePayload(buffer);
    }

    void encodePayload(ByteBuffer& buffer) const override
    {
        WireCodec::writeValue(action_, buffer);
        WireCodec::writeValue(number_, buffer);
        WireCodec::write(name_, buffer);
        WireCodec::writeValue(option_, buffer);
    }
    void decodePayload(const ByteBuffer& buffer) override
    {
        std::uint32_t position = payloadStart();
        action_ = WireCodec::readValue<std::uint8_t>(buffer, position);
        number_ = WireCodec::readValue<std::uint16_t>(buffer, position);
        // Reading the name moves position past its text. The option has no fixed offset, so it can
        // be read only after this.
        WireCodec::read(buffer, position, name_);
        option_ = WireCodec::readValue<std::uint8_t>(buffer, position);
    }
    // The 4 is one byte of action, two of number and one of option. A name that takes 7 bytes on
    // the wire gives 11.
    std::uint32_t payloadLength() const override { return 4 + name_.wireLength(); }

    std::uint8_t action() const { return action_; }
    std::uint16_t number() const { return number_; }
    const STRING& name() const { return name_; }
    std::uint8_t option() const { return option_; }

private:
    std::uint8_t action_ = 0;
    std::uint16_t number_ = 0;
    STRING name_;
    std::uint8_t option_ = 0;
};

using StoreBase = StoreLikeMessage<idStore>;

class Store : public StoreBase
{
public:
    using StoreLikeMessage::StoreLikeMessage;
};

// Shares its id with Store, so the information flag is what tells the two apart.
class StoreInformation : public StoreBase
{
public:
    StoreInformation(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint8_t action,
        std::uint16_t number, const STRING& name, std::uint8_t option)
        : StoreLikeMessage(source, destination, action, number, name, option)
    {
        setInformation(true);
        updateMessageLength();
    }
    // Leaves the flag alone, because the header has already been taken from the buffer.
    explicit StoreInformation(const ByteBuffer& buffer)
        : StoreLikeMessage(buffer)
    { }
};

} // namespace vexlinklibrary

// Recall request; declared at global scope as peers' code expects.
class RecallMsg : public vexlinklibrary::StoreLikeMessage<vexlinklibrary::idRecallMsg>
{
public:
    using StoreLikeMessage::StoreLikeMessage;
};
