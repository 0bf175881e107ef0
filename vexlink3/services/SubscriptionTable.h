#pragma once

#include "transport/ConnectionHandle.h"
#include "tree/Attribute.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Vexlink3 {

struct SubscriptionRecord
{
    ConnectionHandle connection;
    Attribute* element = nullptr;
    std::string format;
};

// Who watches which element: each record kept by element and by connection;
// one record per connection and element.
class SubscriptionTable
{
public:
    // Replaces the connection's subscriptions on the element and below it.
    void AddSubscription(ConnectionHandle connection, Attribute* element, const std::string& format);
    // Removes the connection's subscriptions on the element and below it.
    void RemoveSubscription(ConnectionHandle connection, Attribute* element);
    void ForgetConnection(ConnectionHandle connection);
    void ForgetElement(Attribute* element);
    // The records on the element, then on its parent, up to the root.
    std::vector<SubscriptionRecord> CollectSubscribers(const Attribute* element);
    std::vector<SubscriptionRecord> ListConnection(ConnectionHandle connection);

private:
    void RemoveOne(ConnectionHandle connection, Attribute* element);
    void RemoveBelow(ConnectionHandle connection, const Attribute& element);

    std::recursive_mutex m_mutex;
    std::map<const Attribute*, std::vector<SubscriptionRecord>> m_byElement;
    std::map<ConnectionHandle, std::vector<SubscriptionRecord>> m_byConnection;
};

} // namespace Vexlink3
