/*
 * Defines an event log entry and the messages for subscribing, unsubscribing, requesting entries
 * and delivering them. The request and its answer share one message id: the request is an empty
 * message with the describe flag, the answer a list of entries built on ListForm. For a received
 * answer, ListForm finds the start of the payload and lets the list read its own entries.
 */
#pragma once

#include "messages/EmptyMessage.h"
#include "messages/RecordListMessage.h"

namespace vexlinklibrary {

// One entry of a node's event log; the library carries the fields unchanged.
class EventLogInfo : public ValueGroup
{
public:
    void write(ByteBuffer& buffer) const override;
    void read(const ByteBuffer& buffer, std::uint32_t& position) override;
    std::uint32_t size() const override;
    // The copy constructor takes along a field added below without a change here, unlike write(),
    // read() and size(), which name each field.
    std::unique_ptr<EventLogInfo> clone() const { return std::make_unique<EventLogInfo>(*this); }

    std::uint16_t firstNumber = 0;
    std::uint16_t secondNumber = 0;
    std::uint8_t byteValue = 0;
    std::uint32_t longValue = 0;
    STRING firstText;
    STRING secondText;
    STRING thirdText;
    BLOCK dataBlock;
};

using EventLogInfos = ValueGroupsImpl<EventLogInfo, std::uint16_t>;

class SubscribeEventLog : public VexlinkMessage
{
public:
    SubscribeEventLog(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t wordValue,
        std::uint32_t selector);
    explicit SubscribeEventLog(const ByteBuffer& buffer);

    void encodePayload(ByteBuffer& buffer) const override;
    void decodePayload(const ByteBuffer& buffer) override;
    // Two bytes for wordValue_ and four for selector_.
    std::uint32_t payloadLength() const override { return 6; }

    std::uint16_t wordValue() const { return wordValue_; }
    std::uint32_t selector() const { return selector_; }

private:
    std::uint16_t wordValue_ = 0;
    std::uint32_t selector_ = 0;
};

class UnSubscribeEventLog : public VexlinkMessage
{
public:
    UnSubscribeEventLog(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint32_t selector);
    explicit UnSubscribeEventLog(const ByteBuffer& buffer);

    void encodePayload(ByteBuffer& buffer) const override;
    void decodePayload(const ByteBuffer& buffer) override;
    std::uint32_t payloadLength() const override { return 4; }

    std::uint32_t selector() const { return selector_; }

private:
    std::uint32_t selector_ = 0;
};

class RequestEventLog : public EmptyMessage<idRequestEventLog>
{
public:
    RequestEventLog(const VexlinkAddress& source, const VexlinkAddress& destination)
        : EmptyMessage(source, destination)
    {
        // Set only when a request is built from fields; one built from a buffer keeps the flags of
        // its received header. The length worked out by the base constructor still holds, as a
        // flag adds nothing to the payload.
        setFlags(flags() | flagDescribe);
    }
    explicit RequestEventLog(const ByteBuffer& buffer)
        : EmptyMessage(buffer)
    { }
};

class RequestEventLogInformation
    : public ListForm<RecordListMessage<idRequestEventLog, EventLogInfos>, true, readOwnRecords<EventLogInfos>>
{
public:
    using ListForm::ListForm;

    std::uint16_t entryCount() const { return count(); }
    const EventLogInfo& entryAt(std::uint32_t index) const { return at(index); }
};

} // namespace vexlinklibrary
