#pragma once

#include "values/VexString.h"

#include <cstdint>
#include <iostream>

namespace TQ2 {

// One recall action of a venue: the local recall (by number or by name), the
// virtual device that performs it and what it recalls (0 to 6).
class VenueTableEntry
{
public:
    enum Action : std::uint32_t
    {
        SVsOnly = 0,
        SubscriptionsOnly = 1,
        Scene = 2,
        Snapshot = 3,
        Preset = 4,
        Venue = 5,
        DoNothing = 6
    };

    VenueTableEntry() = default;
    VenueTableEntry(std::uint16_t localRecallId, std::uint8_t vdId, std::uint32_t localAction)
        : localRecallId(localRecallId)
        , vdId(vdId)
        , localAction(localAction)
    { }
    VenueTableEntry(const VexString& localRecallName, std::uint8_t vdId, std::uint32_t localAction)
        : localRecallName(localRecallName)
        , vdId(vdId)
        , localAction(localAction)
    { }

    bool operator==(const VenueTableEntry& other) const
    {
        return localRecallId == other.localRecallId && localRecallName == other.localRecallName && vdId == other.vdId
            && localAction == other.localAction;
    }
    bool operator!=(const VenueTableEntry& other) const { return !(*this == other); }

    // Three tab-indented lines; the recall by number when the table's type is 3.
    void print(int recallType, std::ostream& out = std::cout) const;
    static const char* actionText(std::uint32_t action);

    std::uint16_t localRecallId = 0;
    VexString localRecallName;
    std::uint8_t vdId = 0;
    std::uint32_t localAction = DoNothing;
};

} // namespace TQ2
