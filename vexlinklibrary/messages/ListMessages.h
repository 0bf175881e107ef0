/*
 * Defines the queries for the virtual devices, state variables and objects behind an address,
 * their answers, and the description of one virtual device. A query and its answer share a message
 * id. The state variable and object queries have no payload, so they are empty messages answered
 * by plain record lists. The virtual device query carries a text, which its answer carries too, so
 * that pair has a base and an encoding of its own.
 */
#pragma once

#include "messages/EmptyMessage.h"
#include "messages/RecordListMessage.h"
#include "values/BaseDataTypeValue.h"
#include "values/ListInfo.h"

namespace vexlinklibrary {

// The structure behind an address: its virtual devices, objects and state
// variables, and the description of a virtual device.

using VDInfos = ValueGroupsImpl<VDInfo, std::uint16_t>;
using SVListInfos = ValueGroupsImpl<SVListInfo, std::uint16_t>;
using ObjectListInfos = ValueGroupsImpl<ObjectListInfo, std::uint16_t>;

class GetVDListBase : public VexlinkMessage
{
public:
    const STRING& text() const { return text_; }

protected:
    GetVDListBase(const VexlinkAddress& source, const VexlinkAddress& destination, const STRING& text);
    explicit GetVDListBase(const ByteBuffer& buffer);

    // Protected because both derived classes write it, read into it and count it in their
    // payloadLength().
    STRING text_;
};

class GetVDList : public GetVDListBase
{
public:
    GetVDList(const VexlinkAddress& source, const VexlinkAddress& destination, const STRING& text);
    explicit GetVDList(const ByteBuffer& buffer);

    void encodePayload(ByteBuffer& buffer) const override;
    void decodePayload(const ByteBuffer& buffer) override;
    std::uint32_t payloadLength() const override { return text_.wireLength(); }
};

class GetVDListInformation : public GetVDListBase
{
public:
    GetVDListInformation(
        const VexlinkAddress& source, const VexlinkAddress& destination, const STRING& text, const VDInfos& list);
    explicit GetVDListInformation(const ByteBuffer& buffer);

    void encodePayload(ByteBuffer& buffer) const override;
    void decodePayload(const ByteBuffer& buffer) override;
    // list_.size() is the length of the list in bytes, whereas count() below is the number of
    // entries.
    std::uint32_t payloadLength() const override { return text_.wireLength() + list_.size(); }

    const VDInfos& list() const { return list_; }
    std::uint16_t count() const { return list_.count(); }
    const VDInfo& at(std::uint32_t index) const { return list_.at(index); }

private:
    VDInfos list_;
};

class GetSVList : public EmptyMessage<idGetSVList>
{
public:
    using EmptyMessage::EmptyMessage;
};

// The argument true makes the constructor from fields set the information flag, and readOwnRecords
// leaves decoding to the list, whose records read themselves.
class GetSVListInformation
    : public ListForm<RecordListMessage<idGetSVList, SVListInfos>, true, readOwnRecords<SVListInfos>>
{
public:
    using ListForm::ListForm;
};

class GetObjectList : public EmptyMessage<idGetObjectList>
{
public:
    using EmptyMessage::EmptyMessage;
};

class GetObjectListInformation
    : public ListForm<RecordListMessage<idGetObjectList, ObjectListInfos>, true, readOwnRecords<ObjectListInfos>>
{
public:
    using ListForm::ListForm;
};

// Leading byte, store id (code 3: number, code 9: text), text, trailing byte.
// One decoded with another store-id code holds no store id: it measures the
// id as 0 and refuses to be encoded.
class DescribeVD : public VexlinkMessage
{
public:
    DescribeVD(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint8_t leadingByte,
        const BaseDataTypeValue& storeId, const STRING& text, std::uint8_t trailingByte);
    explicit DescribeVD(const ByteBuffer& buffer);

    void encodePayload(ByteBuffer& buffer) const override;
    void decodePayload(const ByteBuffer& buffer) override;
    // The two ones are the leading and the trailing byte. A number as store id takes 3 bytes on
    // the wire, its code and a 16-bit value, so the payload is then 5 bytes plus the text.
    std::uint32_t payloadLength() const override { return 1 + storeId_.size() + text_.wireLength() + 1; }

    std::uint8_t leadingByte() const { return leadingByte_; }
    const DataTypeValue<BaseDataTypeValue>& storeId() const { return storeId_; }
    const STRING& text() const { return text_; }
    std::uint8_t trailingByte() const { return trailingByte_; }

private:
    std::uint8_t leadingByte_ = 0;
    // Holds the store id through its base type, because the concrete type, number or text, is
    // known only once the code has been read.
    DataTypeValue<BaseDataTypeValue> storeId_;
    STRING text_;
    std::uint8_t trailingByte_ = 0;
};

} // namespace vexlinklibrary
