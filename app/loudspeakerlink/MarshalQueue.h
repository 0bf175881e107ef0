#pragma once

#include "MarshalItem.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>

namespace Vexlink3 {

// The hand-over from the library's io thread to the user-interface thread:
// the event queue, in which every effect keeps its order, and the meters
// queue, which waits for the next meters tick. Both carry the items
// themselves under one lock; the wake callback only tells the user-interface
// thread that there is something to take, once per empty-to-full change, so a
// storm of events costs one wake-up, not one per item.
//
// While closed (no library running) posted items are dropped at once. Each
// connection may have at most a bound of values, meters and documents
// waiting; past it that connection's are dropped, so one node cannot fill
// memory or starve the others. A node's connect and close always pass.
class MarshalQueue
{
public:
    // Called on the posting thread, outside the lock.
    using Wake = std::function<void()>;

    explicit MarshalQueue(Wake wake = Wake(), std::size_t perConnectionLimit = 4096);
    MarshalQueue(const MarshalQueue&) = delete;
    MarshalQueue& operator=(const MarshalQueue&) = delete;

    void setWake(Wake wake) { m_wake = std::move(wake); }
    void open();
    // Drops everything queued; items posted later are dropped too until open().
    void close();
    bool isOpen() const;

    // Both return true for the first item of a connection dropped at the
    // bound since it last drained: the caller, who knows the node's peer,
    // tells the log.
    bool post(MarshalItem&& item);
    // Meters wait for moveMeters(); they wake nobody.
    bool postMeters(MarshalItem&& item);
    // The oldest event; false when there is none.
    bool take(MarshalItem& item);
    // Appends the waiting meters to the events; false when none moved. While
    // closed the waiting meters are dropped instead.
    bool moveMeters();

    std::size_t pendingEvents() const;
    std::size_t pendingMeters() const;
    // Items of one connection waiting, events and meters together.
    std::size_t pendingOf(const ConnectionHandle& connection) const;
    std::size_t perConnectionLimit() const { return m_perConnectionLimit; }

private:
    // Under the lock: counts the item in, or false when its connection is at
    // the bound; overflowing then tells whether it is the first dropped.
    bool admit(const MarshalItem& item, bool& overflowing);
    void release(const MarshalItem& item);

    Wake m_wake;
    const std::size_t m_perConnectionLimit;
    mutable std::mutex m_mutex; // guards m_open, m_events, m_meters, m_waiting and m_overflowing
    bool m_open = false;
    std::deque<MarshalItem> m_events;
    std::deque<MarshalItem> m_meters;
    std::map<ConnectionHandle, std::size_t> m_waiting;
    std::set<ConnectionHandle> m_overflowing;
};

} // namespace Vexlink3
