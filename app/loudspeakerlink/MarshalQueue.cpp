/*
 * Carries items between threads through two queues under one mutex: events, which take hands out
 * in order, and meters, which wait apart until moveMeters appends them to the events. Each
 * connection has one count over both queues, raised in admit and lowered in release, and both of
 * these need the lock held by their caller. A queue that is not open accepts nothing.
 */
#include "MarshalQueue.h"

namespace Vexlink3 {

namespace {

// Connects and closes are exempt, so a node flooding values cannot cause its own close to be lost.
bool isBounded(const MarshalItem& item)
{
    return item.kind != MarshalItem::Kind::NodeConnected && item.kind != MarshalItem::Kind::NodeClosed;
}

} // namespace

MarshalQueue::MarshalQueue(Wake wake, std::size_t perConnectionLimit)
    : m_wake(std::move(wake))
    , m_perConnectionLimit(perConnectionLimit)
{ }

bool MarshalQueue::admit(const MarshalItem& item, bool& overflowing)
{
    if (!isBounded(item))
        return true;
    std::size_t& waiting = m_waiting[item.connection];
    if (waiting < m_perConnectionLimit) {
        ++waiting;
        return true;
    }
    // The insertion succeeds only for the first drop: with a limit of 2, a third waiting item
    // reports an overflow and a fourth does not.
    overflowing = m_overflowing.insert(item.connection).second;
    return false;
}

void MarshalQueue::release(const MarshalItem& item)
{
    if (!isBounded(item))
        return;
    const auto waiting = m_waiting.find(item.connection);
    if (waiting == m_waiting.end())
        return;
    // The mark goes only when nothing of the connection waits, so a node hovering at its bound is
    // not reported anew for each freed slot.
    if (--waiting->second == 0) {
        m_waiting.erase(waiting);
        m_overflowing.erase(item.connection);
    }
}

void MarshalQueue::open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = true;
}

void MarshalQueue::close()
{
    // Declared outside the locked block, so the dropped items are destroyed after the mutex is
    // free.
    std::deque<MarshalItem> events;
    std::deque<MarshalItem> meters;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = false;
        events.swap(m_events);
        meters.swap(m_meters);
        m_waiting.clear();
        m_overflowing.clear();
    }
}

bool MarshalQueue::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
}

bool MarshalQueue::post(MarshalItem&& item)
{
    bool wasEmpty = false;
    bool overflowing = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_open || !admit(item, overflowing))
            return overflowing;
        wasEmpty = m_events.empty();
        m_events.push_back(std::move(item));
    }
    // A queue that was not empty has a wake-up on its way, or a drain running
    // that takes until it is empty.
    if (wasEmpty && m_wake)
        m_wake();
    return false;
}

bool MarshalQueue::postMeters(MarshalItem&& item)
{
    bool overflowing = false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_open && admit(item, overflowing))
        m_meters.push_back(std::move(item));
    return overflowing;
}

bool MarshalQueue::take(MarshalItem& item)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_events.empty())
        return false;
    item = std::move(m_events.front());
    m_events.pop_front();
    release(item);
    return true;
}

bool MarshalQueue::moveMeters()
{
    std::deque<MarshalItem> dropped;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open) {
        dropped.swap(m_meters);
        for (const MarshalItem& item : dropped)
            release(item);
        return false;
    }
    if (m_meters.empty())
        return false;
    // These were counted in postMeters and are not counted again. Nothing is woken here, and post
    // wakes only for an empty queue, so the caller must act on a true result.
    for (MarshalItem& item : m_meters)
        m_events.push_back(std::move(item));
    m_meters.clear();
    return true;
}

std::size_t MarshalQueue::pendingEvents() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events.size();
}

std::size_t MarshalQueue::pendingOf(const ConnectionHandle& connection) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto waiting = m_waiting.find(connection);
    return waiting != m_waiting.end() ? waiting->second : 0;
}

std::size_t MarshalQueue::pendingMeters() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_meters.size();
}

} // namespace Vexlink3
