#include "objects/VenueTable.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void VenueTable::addEntry(std::uint16_t, const VenueTableEntry&)
{
    unbuilt("VenueTable::addEntry");
}

void VenueTable::removeEntry(std::uint16_t, const VenueTableEntry&)
{
    unbuilt("VenueTable::removeEntry");
}

void VenueTable::clear()
{
    unbuilt("VenueTable::clear");
}

bool VenueTable::isValid() const
{
    unbuilt("VenueTable::isValid");
}

void VenueTable::print() const
{
    unbuilt("VenueTable::print");
}

const std::vector<VenueTableEntry>* VenueTable::getEntries(std::uint16_t) const
{
    unbuilt("VenueTable::getEntries");
}

} // namespace TQ2
