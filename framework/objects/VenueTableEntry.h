#pragma once

#include <cstdint>

namespace TQ2 {

class VexStream;

// One entry of a venue table: what a venue recall does on this node.
class VenueTableEntry
{
public:
    bool operator==(const VenueTableEntry& other) const;
    void writeToStream(VexStream& stream) const;
    void readFromStream(VexStream& stream);
};

} // namespace TQ2
