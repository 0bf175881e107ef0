#pragma once

#include "transport/ConnectionHandle.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace Vexlink3 {

class Message;

// The paths of "Get" requests sent without a Format, per connection, until
// their reply. A device that leaves an absent field out answers such a Get
// as "@Get^<path>^<value>", which the field order reads as Format; for a
// reply to our own request without Format, that field is the Value.
// Only open connections hold paths: a Get the program sends to a connection
// that closed meanwhile (its end travels to the program's thread after the
// close) would otherwise be held for the rest of the run, so churned
// connections cost nothing once closed.
class GetsWithoutFormat
{
public:
    void Opened(ConnectionHandle connection);
    void Note(ConnectionHandle connection, const std::string& path);
    // For a Get reply: moves a lone Format into the Value when the request
    // of its path went without Format. Forgets the path either way.
    void Read(ConnectionHandle connection, Message& reply);
    // The connection closed.
    void Forget(ConnectionHandle connection);
    // Paths held, of all connections.
    std::size_t Held() const;

private:
    mutable std::mutex m_mutex; // requests come from program threads, replies on the io thread
    std::set<ConnectionHandle> m_open;
    std::map<ConnectionHandle, std::set<std::string>> m_paths;
};

} // namespace Vexlink3
