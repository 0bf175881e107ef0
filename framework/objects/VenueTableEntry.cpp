#include "objects/VenueTableEntry.h"

#include "values/Unbuilt.h"

namespace TQ2 {

bool VenueTableEntry::operator==(const VenueTableEntry&) const
{
    unbuilt("VenueTableEntry::operator==");
}

void VenueTableEntry::writeToStream(VexStream&) const
{
    unbuilt("VenueTableEntry::writeToStream");
}

void VenueTableEntry::readFromStream(VexStream&)
{
    unbuilt("VenueTableEntry::readFromStream");
}

} // namespace TQ2
