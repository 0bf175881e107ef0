/*
 * Keeps lists of local actions under venue recall ids and offers checks, edits, lookup and a debug
 * listing. Adding and removing together keep out empty lists and equal duplicates, so an id is
 * present only while it has entries.
 */
#include "messages/VenueTable.h"

#include "codec/Debug.h"

#include <algorithm>
#include <string>

namespace vexlinklibrary {

bool VenueTable::isValid() const
{
    debugAssert(idType_ == typeUnsignedShort || idType_ == typeString);
    for (const auto& [id, list] : entries_) {
        for (const auto& entry : list) {
            // One action beyond the last known value makes the whole table invalid.
            if (entry.localAction > DoNothing)
                return false;
        }
    }
    return true;
}

bool VenueTable::addEntry(std::uint16_t venueRecallId, const VenueTableEntry& entry)
{
    // Creates the list if the id is new. Both branches below leave at least one entry in it, so no
    // empty list remains.
    auto& list = entries_[venueRecallId];
    const auto equal = std::find(list.begin(), list.end(), entry);
    if (equal != list.end())
        *equal = entry;
    else
        list.push_back(entry);
    return true;
}

bool VenueTable::removeEntry(std::uint16_t venueRecallId, const VenueTableEntry& entry)
{
    const auto found = entries_.find(venueRecallId);
    if (found == entries_.end())
        return false;
    auto& list = found->second;
    const auto equal = std::find(list.begin(), list.end(), entry);
    if (equal == list.end())
        return false;
    list.erase(equal);
    // Dropping the id with its last entry makes findEntries return null for it.
    if (list.empty())
        entries_.erase(found);
    return true;
}

const std::vector<VenueTableEntry>* VenueTable::findEntries(std::uint16_t venueRecallId) const
{
    const auto found = entries_.find(venueRecallId);
    // The pointer refers to the table's own list, so it must not be used after that id is removed.
    return found == entries_.end() ? nullptr : &found->second;
}

const char* VenueTable::localActionText(std::int32_t action)
{
    // Indexed by action number, so the order must follow the enumeration: 2 gives "Scene", while
    // -1 falls outside the range and gives "Unknown !!".
    static const char* const texts[]
        = { "SVs Only", "Subscriptions Only", "Scene", "Snapshot", "Preset", "Venue", "Do Nothing" };
    return action >= 0 && action <= DoNothing ? texts[action] : "Unknown !!";
}

void VenueTable::print() const
{
    debugTrace(std::string(55, '-') + "\nNumber of Venue Ids = " + std::to_string(entries_.size()) + "\n");
    for (const auto& [id, list] : entries_) {
        debugTrace("Venue Recall Id " + std::to_string(id) + "\n");
        for (const auto& entry : list) {
            // Shows only the identifier that fits the table's id type, as the other field has no
            // meaning there.
            std::string text = idType_ == typeUnsignedShort
                ? "\tLocal Recall Id = " + std::to_string(entry.localRecallId)
                : "\tLocal Recall String = " + entry.localRecallString;
            text += "\n\tVD Id = " + std::to_string(entry.vdId) + "\n";
            text += "\tLocal Action = " + std::string(localActionText(entry.localAction)) + "\n";
            debugTrace(text);
        }
    }
}

} // namespace vexlinklibrary
