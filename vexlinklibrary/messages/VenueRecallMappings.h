/*
 * Models the venue recall table as messages: action values at the bottom, a keyed collection of
 * action lists above them, and a message template that exposes the collection by index. Actions
 * are stored through their common base, so numeric and text actions use the same containers and
 * are told apart again by a cast when read. Setting the table, asking for it and reporting it are
 * three thin classes on top.
 */
#pragma once

#include "messages/EmptyMessage.h"
#include "messages/VenueTable.h"
#include "values/BaseDataTypeValue.h"
#include "values/ValueGroupsCollectionImpl.h"

namespace vexlinklibrary {

// Left without a body, so only the 16-bit specialisation below can be instantiated.
template <typename T> class VenueRecallAction;

// A numeric recall action: local recall number, virtual device, action.
template <> class VenueRecallAction<std::uint16_t> : public BaseDataTypeValue
{
public:
    VenueRecallAction() = default;
    VenueRecallAction(std::uint16_t recallId, std::uint8_t vd, std::uint8_t action)
        : localRecallId(recallId)
        , vdId(vd)
        , localAction(action)
    { }
    void write(ByteBuffer& buffer) const override;
    void read(const ByteBuffer& buffer, std::uint32_t& position) override;
    // Two bytes of recall number, one of device and one of action, as write produces them.
    std::uint32_t size() const override { return 4; }
    // Copies through the concrete type, so code that holds only a BaseDataTypeValue still gets a
    // complete action.
    std::unique_ptr<BaseDataTypeValue> clone() const override { return std::make_unique<VenueRecallAction>(*this); }

    std::uint16_t localRecallId = 0;
    std::uint8_t vdId = 0;
    std::uint8_t localAction = 0;
};

// A recall action naming the local recall by text.
class VenueRecallActionString : public BaseDataTypeValue
{
public:
    VenueRecallActionString() = default;
    VenueRecallActionString(const STRING& recall, std::uint8_t vd, std::uint8_t action)
        : localRecallString(recall)
        , vdId(vd)
        , localAction(action)
    { }
    void write(ByteBuffer& buffer) const override;
    void read(const ByteBuffer& buffer, std::uint32_t& position) override;
    // The text's own wire length plus the device and action bytes; a text taking 9 bytes gives 11.
    std::uint32_t size() const override { return localRecallString.wireLength() + 2; }
    std::unique_ptr<BaseDataTypeValue> clone() const override
    {
        return std::make_unique<VenueRecallActionString>(*this);
    }

    STRING localRecallString;
    std::uint8_t vdId = 0;
    std::uint8_t localAction = 0;
};

using RecallActions = ValueGroupsImpl<BaseDataTypeValue, std::uint8_t>;

// The venue table's wire form: per venue recall id a one-byte-counted list
// of actions, all of the type actionType names (3 numeric, 9 text).
class VenueRecallMappings : public ValueGroupsCollectionImpl<std::uint16_t, RecallActions>
{
public:
    // Leaves actionType at 0, a value read has no action class for, until read replaces it.
    VenueRecallMappings() = default;
    explicit VenueRecallMappings(std::uint8_t type)
        : actionType(type)
    { }
    // Numeric actions for idType 3, text actions otherwise; ids ascending.
    static VenueRecallMappings fromVenueTable(const VenueTable& table);

    // The extra byte is actionType, which the base collection does not know about. Without it the
    // message length would be one short of what write produces.
    std::uint32_t size() const override { return ValueGroupsCollectionImpl::size() + 1; }
    void write(ByteBuffer& buffer) const override;
    // Appends the items read; an actionType other than 1, 3 or 9 reads no items.
    virtual void read(const ByteBuffer& buffer, std::uint32_t& position);

    std::uint8_t actionType = 0;
};

// Read access shared by the messages that carry mappings. Accessors given an
// index out of range, or the form that does not match the actions, leave
// their out-arguments unchanged.
template <std::uint16_t id> class VenueMappingsMessage : public VexlinkMessage
{
public:
    static constexpr std::uint16_t messageId = id;

    void encodePayload(ByteBuffer& buffer) const override { mappings_.write(buffer); }
    void decodePayload(const ByteBuffer& buffer) override
    {
        std::uint32_t position = payloadStart();
        // Because read appends, a second decode on the same message would add its items to those
        // already held.
        mappings_.read(buffer, position);
    }
    std::uint32_t payloadLength() const override { return mappings_.size(); }

    const VenueRecallMappings& mappings() const { return mappings_; }
    std::uint16_t mappingCount() const { return mappings_.count(); }
    std::uint8_t mappingActionType() const { return mappings_.actionType; }
    // Returns nothing to signal a bad index, so callers should set the out-arguments beforehand or
    // check against mappingCount.
    void mappingAt(std::uint32_t i, std::uint16_t& venueRecallId, std::uint8_t& actionCount) const
    {
        if (i >= mappings_.itemCount())
            return;
        venueRecallId = mappings_.at(i).key();
        actionCount = mappings_.at(i).groups().count();
    }
    void numericActionAt(std::uint32_t i, std::uint32_t j, std::uint16_t& localRecallId, std::uint8_t& vdId,
        std::uint8_t& localAction) const
    {
        // A null result covers both a bad index and a text action, so the three values are
        // assigned together or not at all.
        if (const auto* action = actionAt<VenueRecallAction<std::uint16_t>>(i, j)) {
            localRecallId = action->localRecallId;
            vdId = action->vdId;
            localAction = action->localAction;
        }
    }
    void stringActionAt(std::uint32_t i, std::uint32_t j, STRING& localRecallString, std::uint8_t& vdId,
        std::uint8_t& localAction) const
    {
        if (const auto* action = actionAt<VenueRecallActionString>(i, j)) {
            localRecallString = action->localRecallString;
            vdId = action->vdId;
            localAction = action->localAction;
        }
    }

protected:
    // Does not set the message length. Each derived class does that in its own constructor, after
    // the information flag where it has one.
    VenueMappingsMessage(
        const VexlinkAddress& source, const VexlinkAddress& destination, const VenueRecallMappings& mappings)
        : VexlinkMessage(MessageHeader(id, source, destination))
        , mappings_(mappings)
    { }
    explicit VenueMappingsMessage(const ByteBuffer& buffer)
        : VexlinkMessage(MessageHeader(buffer))
    {
        // Fills the empty mappings_ made by its default constructor, so the message ends up with
        // just the buffer's items.
        VenueMappingsMessage::decodePayload(buffer);
    }

private:
    template <typename Action> const Action* actionAt(std::uint32_t i, std::uint32_t j) const
    {
        // The order matters: i is checked first because the test on j already uses at(i), and
        // short-circuiting skips it when i is out of range.
        if (i >= mappings_.itemCount() || j >= mappings_.at(i).groups().itemCount())
            return nullptr;
        // Gives null when the stored action is of the other class, which is how a mismatched
        // accessor ends up changing nothing.
        return dynamic_cast<const Action*>(&mappings_.at(i).groups().at(j));
    }

    VenueRecallMappings mappings_;
};

class SetVenueTable : public VenueMappingsMessage<idSetVenueTable>
{
public:
    SetVenueTable(const VexlinkAddress& source, const VexlinkAddress& destination, const VenueRecallMappings& mappings)
        : VenueMappingsMessage(source, destination, mappings)
    {
        updateMessageLength();
    }
    explicit SetVenueTable(const ByteBuffer& buffer)
        : VenueMappingsMessage(buffer)
    { }
};

// The request has no payload of its own; the table comes back in GetVenueTableInformation under
// the same id.
class GetVenueTable : public EmptyMessage<idGetVenueTable>
{
public:
    using EmptyMessage::EmptyMessage;
};

class GetVenueTableInformation : public VenueMappingsMessage<idGetVenueTable>
{
public:
    GetVenueTableInformation(
        const VexlinkAddress& source, const VexlinkAddress& destination, const VenueRecallMappings& mappings)
        : VenueMappingsMessage(source, destination, mappings)
    {
        // Request and reply share an id, so this flag is what marks the message as the reply.
        setInformation(true);
        updateMessageLength();
    }
    // Sets no flag, since the header read from the buffer already carries it.
    explicit GetVenueTableInformation(const ByteBuffer& buffer)
        : VenueMappingsMessage(buffer)
    { }
};

} // namespace vexlinklibrary
