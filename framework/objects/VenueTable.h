#pragma once

#include "objects/VenueTableEntry.h"
#include <vector>

#include <cstdint>

namespace TQ2 {

class Node;

// The venue recalls of one node: entries by venue id.
class VenueTable
{
public:
    virtual ~VenueTable() = default;
    virtual void addEntry(std::uint16_t venue, const VenueTableEntry& entry);
    virtual void removeEntry(std::uint16_t venue, const VenueTableEntry& entry);
    virtual void clear();
    virtual bool isValid() const;
    virtual void print() const;
    const std::vector<VenueTableEntry>* getEntries(std::uint16_t venue) const;
};

} // namespace TQ2
