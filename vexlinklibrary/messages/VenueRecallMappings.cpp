/*
 * Converts a venue table into its wire form and moves that form to and from a buffer. The payload
 * is a 16-bit item count, one type byte, then for each item a 16-bit key, a one-byte action count
 * and the actions. The single type byte decides how every action is parsed, so one mapping set
 * cannot mix numeric and text actions.
 */
#include "messages/VenueRecallMappings.h"

namespace vexlinklibrary {

using WireCodec::readValue;
using WireCodec::writeValue;

void VenueRecallAction<std::uint16_t>::write(ByteBuffer& buffer) const
{
    writeValue(localRecallId, buffer);
    writeValue(vdId, buffer);
    writeValue(localAction, buffer);
}

void VenueRecallAction<std::uint16_t>::read(const ByteBuffer& buffer, std::uint32_t& position)
{
    localRecallId = readValue<std::uint16_t>(buffer, position);
    vdId = readValue<std::uint8_t>(buffer, position);
    localAction = readValue<std::uint8_t>(buffer, position);
}

void VenueRecallActionString::write(ByteBuffer& buffer) const
{
    WireCodec::write(localRecallString, buffer);
    writeValue(vdId, buffer);
    writeValue(localAction, buffer);
}

void VenueRecallActionString::read(const ByteBuffer& buffer, std::uint32_t& position)
{
    WireCodec::read(buffer, position, localRecallString);
    vdId = readValue<std::uint8_t>(buffer, position);
    localAction = readValue<std::uint8_t>(buffer, position);
}

VenueRecallMappings VenueRecallMappings::fromVenueTable(const VenueTable& table)
{
    // Decided once for the whole table, so the actions created below match the type byte given to
    // mappings.
    const bool numeric = table.idType() == typeUnsignedShort;
    VenueRecallMappings mappings(static_cast<std::uint8_t>(table.idType()));
    for (const auto& [id, entries] : table.entries()) {
        RecallActions actions;
        for (const auto& entry : entries) {
            const auto action = static_cast<std::uint8_t>(entry.localAction);
            if (numeric)
                actions.adopt(
                    std::make_unique<VenueRecallAction<std::uint16_t>>(entry.localRecallId, entry.vdId, action));
            else
                actions.adopt(std::make_unique<VenueRecallActionString>(entry.localRecallString, entry.vdId, action));
        }
        // An id whose entry list is empty still becomes an item, with no actions.
        mappings.addItem(std::make_unique<Item>(id, std::move(actions)));
    }
    return mappings;
}

void VenueRecallMappings::write(ByteBuffer& buffer) const
{
    // Rejects lists too long for their count fields before the buffer is touched.
    checkCounts();
    // Remembers the buffer's length so that a failure partway can cut off what was added. The
    // caller then gets the exception with its earlier contents intact and no half-written list.
    const auto start = buffer.size();
    try {
        writeValue(count(), buffer);
        // The type byte sits between the count and the items, which is why the items are written
        // by a loop here.
        writeValue(actionType, buffer);
        for (std::uint32_t i = 0; i < itemCount(); ++i)
            at(i).write(buffer);
    } catch (...) {
        buffer.resize(start);
        throw;
    }
}

namespace {
template <typename Action>
void readItems(const ByteBuffer& buffer, std::uint32_t& position, std::uint16_t count, VenueRecallMappings& mappings)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto key = readValue<std::uint16_t>(buffer, position);
        // One byte, so an item read here has at most 255 actions.
        const auto actionCount = readValue<std::uint8_t>(buffer, position);
        RecallActions actions;
        for (std::uint32_t j = 0; j < actionCount; ++j) {
            auto action = std::make_unique<Action>();
            action->read(buffer, position);
            actions.adopt(std::move(action));
        }
        mappings.addItem(std::make_unique<VenueRecallMappings::Item>(key, std::move(actions)));
    }
}
} // namespace

void VenueRecallMappings::read(const ByteBuffer& buffer, std::uint32_t& position)
{
    const auto items = readValue<std::uint16_t>(buffer, position);
    actionType = readValue<std::uint8_t>(buffer, position);
    // Type 1 is parsed with the same four-byte layout as type 3. For an unlisted type, position
    // stops after the three bytes of count and type.
    if (actionType == typeUnsignedShort || actionType == typeUnsignedChar)
        readItems<VenueRecallAction<std::uint16_t>>(buffer, position, items, *this);
    else if (actionType == typeString)
        readItems<VenueRecallActionString>(buffer, position, items, *this);
}

} // namespace vexlinklibrary
