#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <array>
#include <optional>

namespace Vorp {

// What a loudspeaker's entry in the system's file keeps of what its unit
// reports: the LanBus links Check Connections found, and whether the unit
// was present and its node address as the entry was first made. The unit's
// reports go on changing the live values; none of them changes these, so a
// link a restarted mixer or unit reports empty stays until Check Connections
// finds another, and a system opened and closed with no edit is written as
// it was read.
class SavedReports
{
public:
    // The LanBus inputs: XLR 1, XLR 2, RCA.
    using Links = std::array<QString, 3>;

    // What an entry holds; a missing key holds nothing.
    void restore(const QVariantMap& entry);
    // What a loudspeaker new to the system reports as it takes a place;
    // what is already kept stays.
    void settle(const Links& links, bool present, int address);
    // What a round of Check Connections heard: a link heard replaces the
    // kept one, an input that heard nothing keeps its own. Nothing for a
    // loudspeaker that keeps no links yet. Whether a kept link changed.
    bool takeFound(const Links& heard);
    // The system's own write of an input's link (not a report): kept as
    // written once the loudspeaker keeps links.
    void setLink(std::size_t input, const QString& link);
    // Into an entry written from the live values, in their place.
    void write(QVariantMap& entry) const;
    // The kept links, or the live ones when none were kept yet.
    Links linksOr(const Links& live) const { return m_links.value_or(live); }

private:
    std::optional<Links> m_links;
    std::optional<bool> m_present;
    std::optional<int> m_address;
};

} // namespace Vorp
