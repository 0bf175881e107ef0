#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <array>
#include <optional>

namespace Vorp {

// What an opened system holds for the effect slots that do not run its
// effect yet: the mixer (or the offline simulation) has not announced the
// slot's type, or a mixer runs another effect there, which only the mixer
// can change. When the system's type arrives the slot takes these instead of
// recalling the type's default, so opening a system restores its effects;
// until then the system keeps them as saved. A later type change is the
// user's and recalls the default again.
class FxSlotRestore
{
public:
    static constexpr int slotCount = 4;

    // A preset as a system file keeps it: the name with the values it held.
    struct Recall
    {
        QString name;
        QJsonObject values;
        bool factory = false;
    };
    struct Slot
    {
        // The effect type the values belong to.
        int type = 0;
        // The slot model's preset ("fxPreset"), when the file kept it.
        std::optional<Recall> slotPreset;
        // The effect return's preset ("fxChannelData").
        std::optional<Recall> returnPreset;
    };

    void keep(int slot, const Slot& saved);
    // The slot's saved values when the type that arrived is theirs, and the
    // slot waits no more; for another type nothing, and the slot still
    // waits (values of another effect do not fit it).
    std::optional<Slot> take(int slot, int type);
    // What waits for the slot, without taking it.
    const std::optional<Slot>& pending(int slot) const;
    void clear();

private:
    std::array<std::optional<Slot>, slotCount> m_slots;
};

} // namespace Vorp
