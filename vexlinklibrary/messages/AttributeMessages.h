/*
 * Defines the messages that get and set attributes, either of the addressed target or of several
 * state variables. Each class is a ListForm built from three choices: a base that fixes message id
 * and collection type, a flag that is true for the Information forms, and the function that reads
 * the list.
 */
#pragma once

#include "messages/RecordListMessage.h"

namespace vexlinklibrary {

// Attributes of the addressed target, and of listed state variables of it
// (keyed by state variable).
using AttributeCollection = ValueGroupsCollectionImpl<std::uint16_t, BaseValueGroups>;

// Declared ahead of the classes because they name these functions as template arguments.
void readAttributeIdCollection(const ByteBuffer& buffer, std::uint32_t& position, AttributeCollection& collection);
void readAttributeValueCollection(const ByteBuffer& buffer, std::uint32_t& position, AttributeCollection& collection);

using MultiSVGetAttributesBase = RecordListMessage<idMultiSVGetAttributes, AttributeCollection>;

class MultiSVGetAttributes : public ListForm<MultiSVGetAttributesBase, false, readAttributeIdCollection>
{
public:
    using ListForm::ListForm;
};

// Shares its id with MultiSVGetAttributes but reads values where that class reads identifiers
// only, so the id alone does not tell how to decode the list.
class MultiSVGetAttributesInformation : public ListForm<MultiSVGetAttributesBase, true, readAttributeValueCollection>
{
public:
    using ListForm::ListForm;
};

using MultiSVSetAttributesBase = RecordListMessage<idMultiSVSetAttributes, AttributeCollection>;

class MultiSVSetAttributes : public ListForm<MultiSVSetAttributesBase, false, readAttributeValueCollection>
{
public:
    using ListForm::ListForm;
};

using GetAttributesBase = RecordListMessage<idGetAttributes, BaseValueGroups>;

class GetAttributes : public ListForm<GetAttributesBase, false, readIdentifiers>
{
public:
    using ListForm::ListForm;
};

class GetAttributesInformation : public ListForm<GetAttributesBase, true, readAttributeValues>
{
public:
    using ListForm::ListForm;
};

using SetAttributesBase = RecordListMessage<idSetAttributes, BaseValueGroups>;

// Uses the same value reader as GetAttributesInformation, so both lists decode alike.
class SetAttributes : public ListForm<SetAttributesBase, false, readAttributeValues>
{
public:
    using ListForm::ListForm;
};

} // namespace vexlinklibrary
