#pragma once

#include "codec/DataTypes.h"

#include <cstdint>
#include <map>
#include <vector>

namespace vexlinklibrary {

// What a device recalls for a venue recall id.
enum LocalAction : std::int32_t
{
    SVsOnly = 0,
    SubscriptionsOnly = 1,
    Scene = 2,
    Snapshot = 3,
    Preset = 4,
    Venue = 5,
    DoNothing = 6,
};

struct VenueTableEntry
{
    std::uint16_t localRecallId = 0;
    STRING localRecallString;
    std::uint8_t vdId = 0;
    LocalAction localAction = SVsOnly;

    bool operator==(const VenueTableEntry& other) const
    {
        return localRecallId == other.localRecallId && localRecallString == other.localRecallString
            && vdId == other.vdId && localAction == other.localAction;
    }
};

// For each venue recall id, the local recalls to perform on which virtual
// devices. Local recalls are named by number (idType 3) or by text (9).
class VenueTable
{
public:
    using Entries = std::map<std::uint16_t, std::vector<VenueTableEntry>>;

    VenueTable() = default;
    explicit VenueTable(std::int32_t idType)
        : idType_(idType)
    { }
    virtual ~VenueTable() = default;

    // True when every entry's action is at most DoNothing.
    virtual bool isValid() const;

    // An equal entry under the id is overwritten, else the entry is appended.
    bool addEntry(std::uint16_t venueRecallId, const VenueTableEntry& entry);
    // Removes the first equal entry; an id left empty is dropped.
    bool removeEntry(std::uint16_t venueRecallId, const VenueTableEntry& entry);
    // The id's entries, or null.
    const std::vector<VenueTableEntry>* findEntries(std::uint16_t venueRecallId) const;

    std::int32_t idType() const { return idType_; }
    const Entries& entries() const { return entries_; }

    // Hands the table's text to debugTrace, a piece at a time.
    void print() const;

    static const char* localActionText(std::int32_t action);

private:
    Entries entries_;
    std::int32_t idType_ = 3;
};

} // namespace vexlinklibrary
