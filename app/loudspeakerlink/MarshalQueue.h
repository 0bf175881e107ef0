#pragma once

#include "MarshalItem.h"

#include <deque>
#include <functional>
#include <mutex>

namespace Vexlink3 {

// The hand-over from the library's io thread to the user-interface thread:
// the event queue, in which every effect keeps its order, and the meters
// queue, which waits for the next meters tick. Both carry the items
// themselves under one lock; the wake callback only tells the user-interface
// thread that there is something to take, once per empty-to-full change, so a
// storm of events costs one wake-up, not one per item.
//
// While closed (no library running) posted items are dropped at once.
class MarshalQueue
{
public:
    // Called on the posting thread, outside the lock.
    using Wake = std::function<void()>;

    explicit MarshalQueue(Wake wake = Wake());
    MarshalQueue(const MarshalQueue&) = delete;
    MarshalQueue& operator=(const MarshalQueue&) = delete;

    void setWake(Wake wake) { m_wake = std::move(wake); }
    void open();
    // Drops everything queued; items posted later are dropped too until open().
    void close();
    bool isOpen() const;

    void post(MarshalItem&& item);
    // Meters wait for moveMeters(); they wake nobody.
    void postMeters(MarshalItem&& item);
    // The oldest event; false when there is none.
    bool take(MarshalItem& item);
    // Appends the waiting meters to the events; false when none moved. While
    // closed the waiting meters are dropped instead.
    bool moveMeters();

    std::size_t pendingEvents() const;
    std::size_t pendingMeters() const;

private:
    Wake m_wake;
    mutable std::mutex m_mutex; // guards m_open, m_events and m_meters
    bool m_open = false;
    std::deque<MarshalItem> m_events;
    std::deque<MarshalItem> m_meters;
};

} // namespace Vexlink3
