/*
 * Builds each message by combining a message id, a record list type, a flag and a reader function.
 * The flag is false for a request and true for the information form, and both forms of a pair take
 * their id from one shared base. The reader decides how the payload's records are decoded, so it
 * has to fit what the sender writes.
 */
#pragma once

#include "messages/RecordListMessage.h"
#include "values/SVIDValue.h"

namespace vexlinklibrary {

// Setting and getting state-variable values: typed, as 16-bit percent
// values, or as display text. Each id has a request and an information form.

using MultiSVSetBase = RecordListMessage<idMultiSVSet, BaseValueGroups>;

class MultiSVSet : public ListForm<MultiSVSetBase, false, readSVValues>
{
public:
    using ListForm::ListForm;
};

class MultiSVSetInformation : public ListForm<MultiSVSetBase, true, readSVValues>
{
public:
    using ListForm::ListForm;
};

using MultiSVSetPercentBase = RecordListMessage<idMultiSVSetPercent, BaseValueGroups>;

class MultiSVSetPercent : public ListForm<MultiSVSetPercentBase, false, readPercentValues>
{
public:
    using ListForm::ListForm;
};

class MultiSVSetPercentInformation : public ListForm<MultiSVSetPercentBase, true, readPercentValues>
{
public:
    using ListForm::ListForm;
};

using MultiSVGetBase = RecordListMessage<idMultiSVGet, BaseValueGroups>;

// Decoded with readIdentifiers, while the information form below uses readSVValues: under one id
// the two directions carry different payloads.
class MultiSVGet : public ListForm<MultiSVGetBase, false, readIdentifiers>
{
public:
    using ListForm::ListForm;
};

class MultiSVGetInformation : public ListForm<MultiSVGetBase, true, readSVValues>
{
public:
    using ListForm::ListForm;
};

using MultiSVGetPercentBase = RecordListMessage<idMultiSVGetPercent, BaseValueGroups>;

class MultiSVGetPercent : public ListForm<MultiSVGetPercentBase, false, readIdentifiers>
{
public:
    using ListForm::ListForm;
};

// Uses the same reader as MultiSVSetPercent, so percent records have one decoder whether they are
// being set or reported.
class MultiSVGetPercentInformation : public ListForm<MultiSVGetPercentBase, true, readPercentValues>
{
public:
    using ListForm::ListForm;
};

using SVIDValueStrings = ValueGroupsImpl<SVIDValueString, std::uint16_t>;

using MultiSVGetValueStringBase = RecordListMessage<idMultiSVGetValueString, SVIDValueStrings>;

// The request carries identifiers only; its records decode with empty texts.
void readValueStringIds(const ByteBuffer& buffer, std::uint32_t& position, SVIDValueStrings& list);

// Overrides both encoding and length, because the records hold texts that this request does not
// send. Overriding only one would make the stated length disagree with the bytes written.
class MultiSVGetValueString : public ListForm<MultiSVGetValueStringBase, false, readValueStringIds>
{
public:
    MultiSVGetValueString(
        const VexlinkAddress& source, const VexlinkAddress& destination, const SVIDValueStrings& records);
    explicit MultiSVGetValueString(const ByteBuffer& buffer);

    void encodePayload(ByteBuffer& buffer) const override;
    std::uint32_t payloadLength() const override;
};

// Reads with readOwnRecords instead of readValueStringIds, since here the texts travel along with
// the ids.
class MultiSVGetValueStringInformation
    : public ListForm<MultiSVGetValueStringBase, true, readOwnRecords<SVIDValueStrings>>
{
public:
    using ListForm::ListForm;
};

} // namespace vexlinklibrary
