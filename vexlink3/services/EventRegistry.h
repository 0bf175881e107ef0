#pragma once

#include "queue/CommandQueue.h"
#include "transport/ConnectionHandle.h"
#include "wire/Messages.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Vexlink3 {

// The events a node can raise, their subscribers and, per connection and
// name, the data of an unanswered "Event". Names are exact (case counts).
class EventRegistry
{
public:
    void RegisterEvent(const std::string* name);
    // No name subscribes to nothing in particular; false for an unknown name.
    bool AddSubscriber(ConnectionHandle connection, const std::string* name);
    // No name forgets everything of the connection.
    bool RemoveSubscriber(ConnectionHandle connection, const std::string* name);
    // The recorded (name, data), removed; an empty pair when none is recorded.
    std::pair<std::string, std::string> TakePendingEvent(ConnectionHandle connection, const std::string* name);
    // Sends the event to each subscriber that has none of its name unanswered;
    // the others only record the newer data. Sends under the registry's lock.
    void Broadcast(const EventCommand& message, IBuildSendMessage& sender);

private:
    std::vector<ConnectionHandle> SubscribersOf(const std::string* name) const;

    std::mutex m_mutex;
    std::map<ConnectionHandle, std::set<std::string>> m_subscriptionsByConnection;
    std::map<ConnectionHandle, std::map<std::string, std::string>> m_pendingEvents;
    std::map<std::string, std::pair<std::string, std::set<ConnectionHandle>>> m_registeredEvents;
    std::set<ConnectionHandle> m_allEventSubscribers;
};

} // namespace Vexlink3
