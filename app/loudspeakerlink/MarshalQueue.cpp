#include "MarshalQueue.h"

namespace Vexlink3 {

MarshalQueue::MarshalQueue(Wake wake)
    : m_wake(std::move(wake))
{ }

void MarshalQueue::open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = true;
}

void MarshalQueue::close()
{
    std::deque<MarshalItem> events;
    std::deque<MarshalItem> meters;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = false;
        events.swap(m_events);
        meters.swap(m_meters);
    }
}

bool MarshalQueue::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
}

void MarshalQueue::post(MarshalItem&& item)
{
    bool wasEmpty = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_open)
            return;
        wasEmpty = m_events.empty();
        m_events.push_back(std::move(item));
    }
    // A queue that was not empty has a wake-up on its way, or a drain running
    // that takes until it is empty.
    if (wasEmpty && m_wake)
        m_wake();
}

void MarshalQueue::postMeters(MarshalItem&& item)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_open)
        m_meters.push_back(std::move(item));
}

bool MarshalQueue::take(MarshalItem& item)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_events.empty())
        return false;
    item = std::move(m_events.front());
    m_events.pop_front();
    return true;
}

bool MarshalQueue::moveMeters()
{
    std::deque<MarshalItem> dropped;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open) {
        dropped.swap(m_meters);
        return false;
    }
    if (m_meters.empty())
        return false;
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

std::size_t MarshalQueue::pendingMeters() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_meters.size();
}

} // namespace Vexlink3
