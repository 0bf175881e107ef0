/*
 * Maps venue ids to lists of recall actions, edits them and stores them in a stream. The changing
 * methods, apart from the plain setters, end in notifyNode, which reaches the node given by
 * setNode. One recall-id type holds for the whole table and decides how each entry's recall is
 * written, read and printed. An entry's action is judged by isValid alone, not when it is added or
 * read.
 */
#include "objects/VenueTable.h"

#include "objects/Node.h"
#include "values/Exceptions.h"
#include "values/VexStream.h"

#include <algorithm>
#include <limits>
#include <string>

namespace TQ2 {

VenueTable::~VenueTable()
{
    // The node may already be without its device while it is torn down; a
    // destructor has no one to report that to.
    try {
        clear();
    } catch (const TQ2Exception&) { }
}

void VenueTable::notifyNode()
{
    // No node set means no one to tell. A node that is set must still be alive when the table is
    // destroyed, since the destructor clears the table and so calls it.
    if (m_node != nullptr)
        m_node->onNodeChanged();
}

bool VenueTable::addEntry(std::uint16_t venueId, const VenueTableEntry& entry)
{
    // Creates an empty list when the venue is new; an entry is then always put in it, so no empty
    // venue stays behind.
    EntryList& entries = m_venues[venueId];
    const auto it = std::find(entries.begin(), entries.end(), entry);
    if (it == entries.end())
        entries.push_back(entry);
    else
        *it = entry;
    // The node is told even when an equal entry was already there, and the result is true in both
    // cases.
    notifyNode();
    return true;
}

bool VenueTable::removeEntry(std::uint16_t venueId, const VenueTableEntry& entry)
{
    const auto venue = m_venues.find(venueId);
    if (venue == m_venues.end())
        return false;
    EntryList& entries = venue->second;
    const auto it = std::find(entries.begin(), entries.end(), entry);
    if (it == entries.end())
        return false;
    entries.erase(it);
    // Erasing the venue ends the life of the list that entries refers to, so it must not be used
    // after this.
    if (entries.empty())
        m_venues.erase(venue);
    notifyNode();
    return true;
}

const VenueTable::EntryList* VenueTable::getEntries(std::uint16_t venueId) const
{
    const auto it = m_venues.find(venueId);
    return it == m_venues.end() ? nullptr : &it->second;
}

void VenueTable::clear()
{
    m_venues.clear();
    notifyNode();
}

void VenueTable::print(std::ostream& out) const
{
    const std::string rule(55, '-');
    out << rule << '\n';
    out << "Number of Venue Ids = " << m_venues.size() << '\n';
    for (const auto& [venueId, entries] : m_venues) {
        out << "Venue Recall Id " << venueId << '\n';
        for (const VenueTableEntry& entry : entries)
            entry.print(m_recallIdType, out);
    }
    out << rule << '\n';
}

void VenueTable::writeToStream(VexStream& stream) const
{
    // The record counts in 16 bits: a larger table would come back cut short.
    constexpr std::size_t most = std::numeric_limits<std::uint16_t>::max();
    // All checks run before the first write, so a refused table leaves nothing in the stream.
    // Exactly 65535 venues, or entries in a venue, still fit.
    if (m_venues.size() > most)
        throw VenueTableContentException();
    for (const auto& venue : m_venues) {
        if (venue.second.size() > most)
            throw VenueTableContentException();
        if (!venue.second.empty() && !hasValidType())
            throw VenueTableContentException();
    }
    stream.writeUWord(static_cast<unsigned short>(m_venues.size()));
    stream.writeUByte(static_cast<unsigned char>(m_recallIdType));
    for (const auto& [venueId, entries] : m_venues) {
        stream.writeUWord(venueId);
        stream.writeUWord(static_cast<unsigned short>(entries.size()));
        for (const VenueTableEntry& entry : entries) {
            // The check above lets entries through only with type 3 or 9, so the other branch
            // means type 9.
            if (m_recallIdType == 3)
                stream.writeUWord(entry.localRecallId);
            else
                stream.writeString(entry.localRecallName);
            stream.writeUByte(entry.vdId);
            stream.writeUByte(static_cast<unsigned char>(entry.localAction));
        }
    }
}

void VenueTable::readFromStream(VexStream& stream)
{
    // The node hears of this clearing and again once all venues are read. A read that throws
    // midway skips the second call.
    clear();
    const unsigned venueCount = stream.readUWord();
    m_recallIdType = stream.readUByte();
    for (unsigned v = 0; v < venueCount; ++v) {
        const std::uint16_t venueId = stream.readUWord();
        const unsigned entryCount = stream.readUWord();
        // Entries are gathered in a local list, so a venue that fails partway is not stored. A
        // venue id that occurs twice keeps the later list.
        EntryList entries;
        for (unsigned e = 0; e < entryCount; ++e) {
            VenueTableEntry entry;
            if (m_recallIdType == 3)
                entry.localRecallId = stream.readUWord();
            else if (m_recallIdType == 9)
                stream.readString(entry.localRecallName);
            else
                throw VenueTableContentException();
            entry.vdId = stream.readUByte();
            entry.localAction = stream.readUByte();
            entries.push_back(entry);
        }
        m_venues[venueId] = std::move(entries);
    }
    notifyNode();
}

bool VenueTable::isValid() const
{
    bool valid = true;
    for (const auto& venue : m_venues)
        for (const VenueTableEntry& entry : venue.second) {
            // The type is looked at only when there is an entry, so a table without entries is
            // valid whatever its type.
            if (!hasValidType())
                throw VenueTableContentException();
            if (entry.localAction > VenueTableEntry::DoNothing)
                valid = false;
        }
    return valid;
}

} // namespace TQ2
