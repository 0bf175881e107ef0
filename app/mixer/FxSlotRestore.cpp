/*
 * Holds saved effect values until a slot's type arrives: keep() replaces whatever waited, take()
 * hands it over once, and slot numbers outside 0 to 3 are ignored or answered with nothing.
 */
#include "FxSlotRestore.h"

namespace Vorp {

namespace {

// pending() returns a reference, so its empty answer must outlive the call.
const std::optional<FxSlotRestore::Slot> nothing;

bool inRange(int slot)
{
    return slot >= 0 && slot < FxSlotRestore::slotCount;
}

} // namespace

void FxSlotRestore::keep(int slot, const Slot& saved)
{
    if (inRange(slot))
        m_slots[static_cast<std::size_t>(slot)] = saved;
}

std::optional<FxSlotRestore::Slot> FxSlotRestore::take(int slot, int type)
{
    if (!inRange(slot))
        return std::nullopt;
    std::optional<Slot>& waiting = m_slots[static_cast<std::size_t>(slot)];
    if (!waiting || waiting->type != type)
        return std::nullopt;
    std::optional<Slot> saved;
    // Swapping with an empty optional ends the wait: a second take() finds nothing.
    saved.swap(waiting);
    return saved;
}

const std::optional<FxSlotRestore::Slot>& FxSlotRestore::pending(int slot) const
{
    return inRange(slot) ? m_slots[static_cast<std::size_t>(slot)] : nothing;
}

void FxSlotRestore::clear()
{
    for (std::optional<Slot>& slot : m_slots)
        slot.reset();
}

} // namespace Vorp
