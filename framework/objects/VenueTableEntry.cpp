/*
 * Turns a recall action into text for printing the venue table.
 */
#include "objects/VenueTableEntry.h"

namespace TQ2 {

const char* VenueTableEntry::actionText(std::uint32_t action)
{
    static const char* const texts[]
        = { "SVs Only", "Subscriptions Only", "Scene", "Snapshot", "Preset", "Venue", "Do Nothing" };
    // The texts stand in the order of the enum: 5 gives "Venue", while 7 is past DoNothing and
    // gets the fallback.
    return action <= DoNothing ? texts[action] : "Unknown !!";
}

void VenueTableEntry::print(int recallType, std::ostream& out) const
{
    if (recallType == 3)
        out << "\tLocal Recall Id = " << localRecallId << '\n';
    else
        out << "\tLocal Recall String = '" << localRecallName << "'\n";
    // Without the cast the 8-bit id would print as a character.
    out << "\tVD Id = " << static_cast<int>(vdId) << '\n';
    out << "\tLocal Action = " << actionText(localAction) << '\n';
}

} // namespace TQ2
