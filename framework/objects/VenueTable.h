#pragma once

#include "objects/VenueTableEntry.h"

#include <cstdint>
#include <iostream>
#include <map>
#include <vector>

namespace TQ2 {

class Node;
class VexStream;

// What a node does when a venue is recalled: per venue id, a list of recall
// actions. All entries name their local recall the same way: by number
// (recall-id type 3) or by name (type 9). Every change is told to the node.
class VenueTable
{
public:
    using EntryList = std::vector<VenueTableEntry>;

    VenueTable() = default;
    explicit VenueTable(int recallIdType)
        : m_recallIdType(recallIdType)
    { }
    VenueTable(const VenueTable&) = delete;
    VenueTable& operator=(const VenueTable&) = delete;
    // Clears the table, which tells the node.
    virtual ~VenueTable();

    void setNode(Node* node) { m_node = node; }
    int getRecallIdType() const { return m_recallIdType; }
    // The entries are not converted.
    void setRecallIdType(int type) { m_recallIdType = type; }
    const std::map<std::uint16_t, EntryList>& getVenues() const { return m_venues; }

    // An entry equal to one already listed for the venue is not added twice.
    bool addEntry(std::uint16_t venueId, const VenueTableEntry& entry);
    // The first equal entry; a venue left empty goes. False when none was there.
    bool removeEntry(std::uint16_t venueId, const VenueTableEntry& entry);
    // Null when the venue id is not in the table.
    const EntryList* getEntries(std::uint16_t venueId) const;
    void clear();
    void print(std::ostream& out = std::cout) const;

    // VenueTableContentException when an entry is written or read while the
    // type is neither 3 nor 9, or when a count does not fit the record.
    virtual void writeToStream(VexStream& stream) const;
    // Replaces the table; a failed read keeps the venues read so far.
    virtual void readFromStream(VexStream& stream);
    // False when an entry's action is unknown.
    virtual bool isValid() const;

private:
    bool hasValidType() const { return m_recallIdType == 3 || m_recallIdType == 9; }
    void notifyNode();

    std::map<std::uint16_t, EntryList> m_venues;
    int m_recallIdType = 3;
    Node* m_node = nullptr;
};

} // namespace TQ2
