/*
 * Keeps linked records for named events: who subscribes to each event, which names each connection
 * holds, and per connection the data of events still waiting for a reply. A name must be
 * registered before a connection can subscribe to it. Broadcast records the data before it sends,
 * and skips the send while a record stands; TakePendingEvent removes the record and so lets the
 * next broadcast of that name out. One mutex guards it all, taken by the public methods and not by
 * SubscribersOf.
 */
#include "services/EventRegistry.h"

namespace Vexlink3 {

void EventRegistry::RegisterEvent(const std::string* name)
{
    if (name == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // emplace leaves an existing entry alone, so registering a name twice keeps its subscribers.
    m_registeredEvents.emplace(*name, std::make_pair(*name, std::set<ConnectionHandle>()));
}

bool EventRegistry::AddSubscriber(ConnectionHandle connection, const std::string* name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (name == nullptr) {
        m_allEventSubscribers.insert(connection);
        return true;
    }
    const auto event = m_registeredEvents.find(*name);
    if (event == m_registeredEvents.end())
        return false;
    // Both indexes change together; a repeated subscription inserts nothing and still returns
    // true.
    if (event->second.second.insert(connection).second)
        m_subscriptionsByConnection[connection].insert(*name);
    return true;
}

bool EventRegistry::RemoveSubscriber(ConnectionHandle connection, const std::string* name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (name == nullptr) {
        m_allEventSubscribers.erase(connection);
        m_pendingEvents.erase(connection);
        const auto subscriptions = m_subscriptionsByConnection.find(connection);
        if (subscriptions != m_subscriptionsByConnection.end()) {
            // The names held by the connection lead straight to the sets to clean, without a walk
            // over all registered events.
            for (const std::string& subscribed : subscriptions->second) {
                const auto event = m_registeredEvents.find(subscribed);
                if (event != m_registeredEvents.end())
                    event->second.second.erase(connection);
            }
            m_subscriptionsByConnection.erase(subscriptions);
        }
        return true;
    }
    const auto subscriptions = m_subscriptionsByConnection.find(connection);
    if (subscriptions == m_subscriptionsByConnection.end()) {
        m_pendingEvents.erase(connection);
        return false;
    }
    const auto pending = m_pendingEvents.find(connection);
    if (pending != m_pendingEvents.end())
        pending->second.erase(*name);
    if (subscriptions->second.erase(*name) == 0)
        return false;
    const auto event = m_registeredEvents.find(*name);
    if (event == m_registeredEvents.end())
        return false;
    event->second.second.erase(connection);
    return true;
}

// Takes no lock: Broadcast calls it with the non-recursive mutex already held.
std::vector<ConnectionHandle> EventRegistry::SubscribersOf(const std::string* name) const
{
    if (name == nullptr)
        return {};
    const auto event = m_registeredEvents.find(*name);
    if (event == m_registeredEvents.end())
        return {};
    return std::vector<ConnectionHandle>(event->second.second.begin(), event->second.second.end());
}

std::pair<std::string, std::string> EventRegistry::TakePendingEvent(
    ConnectionHandle connection, const std::string* name)
{
    if (name == nullptr)
        return {};
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto pending = m_pendingEvents.find(connection);
    if (pending == m_pendingEvents.end())
        return {};
    const auto entry = pending->second.find(*name);
    if (entry == pending->second.end())
        return {};
    std::pair<std::string, std::string> taken(entry->first, entry->second);
    pending->second.erase(entry);
    return taken;
}

void EventRegistry::Broadcast(const EventCommand& message, IBuildSendMessage& sender)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string* name = message.GetValue("EventName");
    const std::string* data = message.GetValue("EventData");
    // A null name yields no subscribers, so the loop body can dereference it. Say three raises
    // with data 1, 2 and 3 come before a reply: 1 is sent, 2 and 3 only overwrite the record, and
    // the data taken later is 3.
    for (ConnectionHandle connection : SubscribersOf(name)) {
        std::map<std::string, std::string>& pending = m_pendingEvents[connection];
        const auto recorded = pending.find(*name);
        if (recorded != pending.end()) {
            recorded->second = data != nullptr ? *data : std::string();
            continue;
        }
        pending.emplace(*name, data != nullptr ? *data : std::string());
        sender.Send(connection, message, true);
    }
}

} // namespace Vexlink3
