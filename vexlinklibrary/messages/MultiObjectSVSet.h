/*
 * Defines the message that carries values for several objects, in a request and an information
 * form. Both encode through RecordListMessage and decode with readObjectValueCollection(); they
 * differ in the information flag.
 */
#pragma once

#include "messages/RecordListMessage.h"

namespace vexlinklibrary {

// Typed values of several objects of one node, grouped by a 32-bit object key.
using ObjectValueCollection = ValueGroupsCollectionImpl<std::uint32_t, BaseValueGroups>;

void readObjectValueCollection(const ByteBuffer& buffer, std::uint32_t& position, ObjectValueCollection& collection);

class MultiObjectSVSetBase : public RecordListMessage<idMultiObjectSVSet, ObjectValueCollection>
{
public:
    std::uint32_t objectKey(std::uint32_t index) const { return records_.at(index).key(); }
    std::uint16_t valueCount(std::uint32_t index) const { return records_.at(index).groups().count(); }
    // The first index picks an object's group, the second a value within it, so valueIndex has to
    // stay below valueCount(index).
    const BaseValueGroup& value(std::uint32_t index, std::uint32_t valueIndex) const
    {
        return records_.at(index).groups().at(valueIndex);
    }

protected:
    using RecordListMessage::RecordListMessage;
};

class MultiObjectSVSet : public ListForm<MultiObjectSVSetBase, false, readObjectValueCollection>
{
public:
    using ListForm::ListForm;
};

class MultiObjectSVSetInformation : public ListForm<MultiObjectSVSetBase, true, readObjectValueCollection>
{
public:
    using ListForm::ListForm;
};

} // namespace vexlinklibrary
