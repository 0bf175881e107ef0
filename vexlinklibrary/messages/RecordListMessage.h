#pragma once

#include "message/MessageId.h"
#include "message/VexlinkMessage.h"
#include "values/TypedRecord.h"
#include "values/ValueGroupsCollectionImpl.h"

namespace vexlinklibrary {

// Base of the messages whose payload is one counted list or keyed collection
// of records: encodes and measures it and gives read access to it.
template <std::uint16_t id, typename List> class RecordListMessage : public VexlinkMessage
{
public:
    static constexpr std::uint16_t messageId = id;

    void encodePayload(ByteBuffer& buffer) const override { records_.write(buffer); }
    std::uint32_t payloadLength() const override { return records_.size(); }

    auto count() const { return records_.count(); }
    const auto& at(std::uint32_t index) const { return records_.at(index); }
    const List& records() const { return records_; }

protected:
    RecordListMessage(const VexlinkAddress& source, const VexlinkAddress& destination, const List& records)
        : VexlinkMessage(MessageHeader(id, source, destination))
        , records_(records)
    { }
    explicit RecordListMessage(const ByteBuffer& buffer)
        : VexlinkMessage(MessageHeader(buffer))
    { }

    // The last step of a constructor from fields.
    void finish(bool information)
    {
        if (information)
            setInformation(true);
        updateMessageLength();
    }

    List records_;
};

// The request or information form over a list base: they differ in the
// information flag and in how the payload's records are read.
// readPayload(buffer, position, records) reads the whole payload.
template <typename Base, bool information, auto readPayload> class ListForm : public Base
{
public:
    template <typename List>
    ListForm(const VexlinkAddress& source, const VexlinkAddress& destination, const List& records)
        : Base(source, destination, records)
    {
        this->finish(information);
    }
    explicit ListForm(const ByteBuffer& buffer)
        : Base(buffer)
    {
        ListForm::decodePayload(buffer);
    }

    void decodePayload(const ByteBuffer& buffer) override
    {
        std::uint32_t position = this->payloadStart();
        readPayload(buffer, position, this->records_);
    }
};

// A list of records that read themselves (ValueGroupsImpl::read).
template <typename List> void readOwnRecords(const ByteBuffer& buffer, std::uint32_t& position, List& list)
{
    list.read(buffer, position);
}

// Reads one record of a mixed list at the running position and appends it.
using RecordReader = void (*)(const ByteBuffer&, std::uint32_t&, BaseValueGroups&);

// An identifier alone, appended as a plain BaseValueGroup.
void readIdentifier(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list);
// An identifier and a 16-bit percent value.
void readPercentValue(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list);

// A 16-bit count, then that many records.
void readCountedRecords(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list, RecordReader reader);

// A 16-bit item count, then per item its key, a 16-bit record count and the
// records. An item is added only once all its records are read.
template <typename K>
void readCollection(const ByteBuffer& buffer, std::uint32_t& position,
    ValueGroupsCollectionImpl<K, BaseValueGroups>& collection, RecordReader reader)
{
    const auto items = WireCodec::readValue<std::uint16_t>(buffer, position);
    for (std::uint32_t i = 0; i < items; ++i) {
        const K key = WireCodec::readValue<K>(buffer, position);
        BaseValueGroups records;
        readCountedRecords(buffer, position, records, reader);
        collection.addItem(std::make_unique<ValueGroupsCollectionItem<K, BaseValueGroups>>(key, std::move(records)));
    }
}

// Plain identifier records: the given ones, or count of them from first.
BaseValueGroups identifierList(const std::vector<std::uint16_t>& ids);
BaseValueGroups identifierList(std::uint16_t first, std::uint16_t count);

// Whole payloads of the mixed lists and collections.
void readIdentifiers(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list);
void readPercentValues(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list);
void readSVValues(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list);
void readAttributeValues(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list);

} // namespace vexlinklibrary
