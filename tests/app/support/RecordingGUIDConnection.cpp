/*
 * Keeps a small table of contexts that a test fills through addNode() and that ConnectToNode()
 * extends, and answers both context lookups from it. Calls are logged in m_calls under its own
 * lock, while the scripted state is guarded by m_mutex. Disconnecting and polling are logged only
 * and change no state.
 */
#include "RecordingGUIDConnection.h"

#include "wire/Conversions.h"

#include <algorithm>

namespace QuillonAppTest {

// A context is appended, not replaced, and lookups return the first match: a GUID added twice
// keeps answering with its first connection.
void RecordingGUIDConnection::addNode(const ConnectionGuid& guid, ConnectionHandle connection)
{
    Vexlink3::ConnectionContext context;
    context.guid = guid;
    context.connection.connection = connection;
    context.connection.connected = true;
    context.connection.client = true;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_contexts.push_back(context);
}

void RecordingGUIDConnection::scriptConnectToNode(ConnectionHandle connection)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connectAnswer = connection;
}

void RecordingGUIDConnection::setLocalGuid(const ConnectionGuid& guid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_localGuid = guid;
}

Vexlink3::ConnectionContext RecordingGUIDConnection::GetConnectionContext(const ConnectionGuid& guid)
{
    m_calls.add({ "GetConnectionContext", ConnectionHandle(), { guid.ToString() } });
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = std::find_if(m_contexts.begin(), m_contexts.end(),
        [&](const Vexlink3::ConnectionContext& context) { return context.guid == guid; });
    // An unknown GUID gets the library's shared empty context, returned by value.
    return found != m_contexts.end() ? *found : Vexlink3::SharedEmptyContext();
}

Vexlink3::ConnectionContext RecordingGUIDConnection::GetConnectionContext(ConnectionHandle connection)
{
    m_calls.add({ "GetConnectionContext", connection, {} });
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = std::find_if(m_contexts.begin(), m_contexts.end(),
        [&](const Vexlink3::ConnectionContext& context) { return context.connection.connection == connection; });
    return found != m_contexts.end() ? *found : Vexlink3::SharedEmptyContext();
}

// The GUID is the first argument and the fields follow: key Name with value Desk adds "name=Desk".
Vexlink3::ConnectionHandle RecordingGUIDConnection::ConnectToNode(
    const ConnectionGuid& guid, const Vexlink3::Message& disco)
{
    RecordedCall call { "ConnectToNode", ConnectionHandle(), { guid.ToString() } };
    disco.ForEachValue([&](std::string_view key, const std::string& value) {
        call.arguments.emplace_back(Vexlink3::ToLowerClassic(std::string(key)) + '=' + value);
    });
    m_calls.add(std::move(call));
    ConnectionHandle connection;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A scripted null handle is still an answer and is returned as it is; only an unset
        // m_connectAnswer yields the new handle. Next() is evaluated in both cases.
        connection = m_connectAnswer.value_or(ConnectionHandle::Next());
    }
    // addNode() locks m_mutex itself, so the block above had to release it: the mutex is not
    // recursive. A null handle adds no context.
    if (connection.IsValid())
        addNode(guid, connection);
    return connection;
}

Vexlink3::ConnectionGuid RecordingGUIDConnection::GetLocalGuid()
{
    m_calls.add({ "GetLocalGuid", ConnectionHandle(), {} });
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_localGuid;
}

void RecordingGUIDConnection::scriptDatagramSender(std::optional<std::uint32_t> sender)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_datagramSender = sender;
}

// Leaves no entry in m_calls, and neither does GetLinkAddress().
std::optional<std::uint32_t> RecordingGUIDConnection::GetDatagramSender()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_datagramSender;
}

// Passing no address removes the peer's entry, so the peer is unknown again, as before any script.
void RecordingGUIDConnection::scriptLinkAddress(std::uint32_t peer, std::optional<std::string> linkAddress)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (linkAddress)
        m_linkAddresses[peer] = *linkAddress;
    else
        m_linkAddresses.erase(peer);
}

std::optional<std::string> RecordingGUIDConnection::GetLinkAddress(std::uint32_t peer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_linkAddresses.find(peer);
    return found != m_linkAddresses.end() ? std::optional<std::string>(found->second) : std::nullopt;
}

// The context stays in the table, so lookups still report the node as connected.
void RecordingGUIDConnection::Disconnect(ConnectionHandle connection)
{
    m_calls.add({ "Disconnect", connection, {} });
}

void RecordingGUIDConnection::StartPolling(const ConnectionGuid& guid, const std::string* path)
{
    m_calls.add({ "StartPolling", ConnectionHandle(), { guid.ToString(), recordedText(path) } });
}

void RecordingGUIDConnection::StopPolling(const ConnectionGuid& guid, const std::string* path)
{
    m_calls.add({ "StopPolling", ConnectionHandle(), { guid.ToString(), recordedText(path) } });
}

void RecordingGUIDConnection::PauseDiscovery(bool paused)
{
    m_calls.add({ "PauseDiscovery", ConnectionHandle(), { recordedText(paused) } });
}

} // namespace QuillonAppTest
