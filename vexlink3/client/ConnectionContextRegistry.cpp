/*
 * Keeps one entry per connection handle and ties handles to node GUIDs through two more maps, all
 * under one recursive mutex. An entry starts either in ConnectToNode, before the connection is up
 * and with the GUID known, or in OnConnection, which then asks the peer who it is. Messages stamp
 * an entry's activity, and Disco replies fill in its GUID and network; Sweep reads those stamps to
 * probe or close. An entry goes when OnConnection reports its connection down, together with its
 * node link, poll entry and queued requests.
 */
#include "client/ConnectionContextRegistry.h"

#include "owner/IVexlinkLibraryOwner.h"
#include "transport/LinkAddress.h"
#include "wire/Conversions.h"

#include <chrono>

namespace Vexlink3 {

namespace {

// Used by ConnectToNode when the answer's Port reads as 0.
const std::uint16_t DefaultPort = 3804;

std::string Text(const std::string* text)
{
    return text != nullptr ? *text : std::string();
}

} // namespace

std::uint16_t ReadPortText(const std::string* text)
{
    if (text == nullptr)
        return 0;
    try {
        // std::stoul stops at the first character that is not a digit, so "3804 " still gives
        // 3804. A number past 65535 becomes 0 instead of being cut to 16 bits, where 70000 would
        // turn into port 4464.
        const unsigned long value = std::stoul(*text);
        return value <= 0xFFFF ? static_cast<std::uint16_t>(value) : 0;
    } catch (const std::exception&) {
        // std::stoul throws on a text without a leading number, the empty one included, and on one
        // too large for its type; a peer's bad text must not end the caller.
        return 0;
    }
}

NetworkInfo DiscoNetworkInfo(const Message& disco)
{
    const std::string* dhcp = disco.GetValue("Dhcp");
    return NetworkInfo(Text(disco.GetValue("IP")), ReadPortText(disco.GetValue("Port")),
        Text(disco.GetValue("SubnetMask")), Text(disco.GetValue("Gateway")),
        dhcp != nullptr && ToLowerClassic(*dhcp) == "dhcp", nullptr);
}

bool HasDiscoNetwork(const Message& disco)
{
    // Presence alone counts here; the texts themselves are not checked.
    for (const char* field : { "IP", "Port", "SubnetMask", "Gateway", "Dhcp" }) {
        if (disco.GetValue(field) == nullptr)
            return false;
    }
    return true;
}

bool IsConnectableAddress(const NetworkInfo& own, std::uint32_t address)
{
    const std::uint32_t mask = own.GetSubnetMask();
    const bool ownIsLoopback = (own.GetIPAddress() >> 24) == 127;
    if (address == 0 || address == 0xFFFFFFFFu)
        return false;
    if ((address >> 28) == 0xE) // multicast
        return false;
    if ((address >> 24) == 127 && !ownIsLoopback)
        return false;
    if (((address ^ own.GetIPAddress()) & mask) != 0)
        return false;
    if (mask != 0 && mask != 0xFFFFFFFFu && (address & ~mask) == ~mask) // the subnet's broadcast
        return false;
    return true;
}

ConnectionContextRegistry::ConnectionContextRegistry(IVexlinkLibrary& library, Hooks hooks)
    : m_library(library)
    , m_hooks(std::move(hooks))
{
    // Filled in before the limiter is built, because the limiter's clock below keeps its own copy
    // of the function.
    if (!m_hooks.now) {
        m_hooks.now
            = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
    }
    // On the hooks' clock, so that the tests move it.
    m_connectionLog = SenderLogLimit(m_hooks.logInterval, 64, [now = m_hooks.now] {
        return std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(now())));
    });
}

ConnectionContext ConnectionContextRegistry::GetConnectionContext(ConnectionHandle connection)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto entry = m_contexts.find(connection);
    // An unknown handle gives the shared empty context, so callers test the result instead of
    // catching an error.
    return entry != m_contexts.end() ? entry->second.context : SharedEmptyContext();
}

std::vector<ConnectionContext> ConnectionContextRegistry::GetConnectionContexts()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<ConnectionContext> contexts;
    for (const auto& entry : m_contexts)
        contexts.push_back(entry.second.context);
    return contexts;
}

bool ConnectionContextRegistry::SetAckEnabled(ConnectionHandle connection, bool enabled)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto entry = m_contexts.find(connection);
    if (entry == m_contexts.end())
        return false;
    entry->second.context.ackEnabled = enabled ? 1 : 0;
    return true;
}

bool ConnectionContextRegistry::IsAckEnabled(ConnectionHandle connection)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto entry = m_contexts.find(connection);
    return entry != m_contexts.end() && entry->second.context.ackEnabled != 0;
}

ConnectionContext ConnectionContextRegistry::GetConnectionContext(const ConnectionGuid& guid)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto node = m_nodes.find(guid.ToString());
    if (node == m_nodes.end())
        return SharedEmptyContext();
    // The set is walked in handle order, so the lowest client handle wins. It can also hold
    // connections without the client flag that answered with this GUID; those are passed over.
    for (ConnectionHandle connection : node->second.second) {
        const auto entry = m_contexts.find(connection);
        if (entry != m_contexts.end() && entry->second.context.connection.client)
            return entry->second.context;
    }
    return SharedEmptyContext();
}

bool ConnectionContextRegistry::IsConnectableAddress(std::uint32_t address)
{
    // The qualified name is needed: inside the class the member of the same name hides the free
    // function.
    return Vexlink3::IsConnectableAddress(m_library.GetNetworkInfo(), address);
}

ConnectionHandle ConnectionContextRegistry::ConnectToNode(const ConnectionGuid& guid, const Message& disco)
{
    const std::string* ip = disco.GetValue("IP");
    const std::string* port = disco.GetValue("Port");
    if (ip == nullptr || port == nullptr)
        return ConnectionHandle();
    const std::uint32_t address = ParseIPv4(*ip);
    if (!IsConnectableAddress(address))
        return ConnectionHandle();
    // A Port of "0" or "abc" both read as 0 and lead to the default port, while a missing Port has
    // already ended the call above.
    std::uint16_t portNumber = ReadPortText(port);
    if (portNumber == 0)
        portNumber = DefaultPort;

    // Held across Connect, so that an event for the new handle on another thread waits in
    // OnConnection until the entry is stored. Otherwise the connection would be taken for an
    // unknown one and registered without its GUID.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const ConnectionHandle handle = m_library.Connect(IPv4ToString(address), portNumber);
    Entry entry;
    entry.context.connection.connection = handle;
    entry.context.connection.client = true;
    // Wall-clock seconds, unlike the activity below, which runs on the hooks' clock; the two
    // cannot be compared.
    entry.context.connection.time = static_cast<std::int32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    // The context keeps the port as the answer gave it, 0 included.
    entry.context.connection.remote = DiscoNetworkInfo(disco);
    entry.context.guid = guid;
    entry.activity = m_hooks.now();
    m_contexts[handle] = entry;
    AddToNode(guid, handle);
    return handle;
}

// Links both ways, set and reverse map, and expects the lock to be held. A connection belongs to
// one node at a time, so one that is already linked elsewhere must go through RemoveFromNode
// first, or the old node's set would keep it.
void ConnectionContextRegistry::AddToNode(const ConnectionGuid& guid, ConnectionHandle connection)
{
    const std::string text = guid.ToString();
    auto node = m_nodes.find(text);
    if (node == m_nodes.end())
        node = m_nodes.emplace(text, std::make_pair(guid, std::set<ConnectionHandle>())).first;
    node->second.second.insert(connection);
    m_nodeByConnection[connection] = text;
}

void ConnectionContextRegistry::RemoveFromNode(ConnectionHandle connection)
{
    const auto byConnection = m_nodeByConnection.find(connection);
    if (byConnection == m_nodeByConnection.end())
        return;
    const auto node = m_nodes.find(byConnection->second);
    if (node != m_nodes.end()) {
        // A node leaves the map with its last connection, so a node found there has at least one.
        // The reverse entry is erased last because its text is the key used to find the node.
        node->second.second.erase(connection);
        if (node->second.second.empty())
            m_nodes.erase(node);
    }
    m_nodeByConnection.erase(byConnection);
}

void ConnectionContextRegistry::LogConnection(const ConnectionResult& result)
{
    if (!m_hooks.log)
        return;
    const char* const kind = result.connected ? "Remote connected." : "Remote disconnected.";
    const std::uint32_t peer = result.remote.GetIPAddress();
    // The link address is looked up before the lock is taken; the lock below covers the limiter
    // only, and the log hook runs after this function has released it.
    const std::uint64_t host = LogSenderOf(peer, m_hooks.linkAddress ? m_hooks.linkAddress(peer) : std::nullopt);
    std::uint64_t suppressed = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Host and kind are passed together, so the limiter can tell a host's connect lines from
        // its disconnect lines.
        if (!m_connectionLog.admit(host, kind, suppressed))
            return;
    }
    std::string text = kind + SenderLogLimit::untold(suppressed) + "\n" + result.remote.ToString();
    if (result.error.IsSet())
        text += result.error.ToString();
    m_hooks.log(text);
}

void ConnectionContextRegistry::OnConnection(const ConnectionResult& result)
{
    LogConnection(result);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto found = m_contexts.find(result.connection);
    if (result.connected) {
        // A connection that did not come from ConnectToNode has no GUID yet, so it is asked for
        // its identity and its whole network at once.
        if (found == m_contexts.end()) {
            Entry entry;
            entry.context.connection = result;
            entry.activity = m_hooks.now();
            m_contexts[result.connection] = entry;
            if (m_hooks.sendDiscoRequest)
                m_hooks.sendDiscoRequest(result.connection,
                    { DiscoIP, DiscoPort, DiscoSubnetMask, DiscoGateway, DiscoDhcp, DiscoGuid, DiscoClassname,
                        DiscoNode });
        } else {
            // Only these fields are taken from the event. Copying the whole result would lose what
            // ConnectToNode stored: the client flag, the time and the remote network from the
            // Disco answer.
            found->second.context.connection.local = result.local;
            found->second.context.connection.connected = true;
            found->second.activity = m_hooks.now();
        }
        return;
    }
    if (found != m_contexts.end()) {
        // Copied, not referenced, since RemoveFromNode may erase the node that holds it. The
        // node's GUID is preferred to the one in the context.
        ConnectionGuid guid = found->second.context.guid;
        const auto byConnection = m_nodeByConnection.find(result.connection);
        if (byConnection != m_nodeByConnection.end()) {
            guid = m_nodes.count(byConnection->second) != 0 ? m_nodes[byConnection->second].first : guid;
            RemoveFromNode(result.connection);
        }
        if (!guid.IsNil() && m_hooks.removePollEntry)
            m_hooks.removePollEntry(guid.ToString());
    }
    // Outside the test above, so that the queue forgets the connection even when no entry was
    // found.
    if (m_hooks.removeFromQueue)
        m_hooks.removeFromQueue(result.connection);
    m_contexts.erase(result.connection);
}

void ConnectionContextRegistry::OnMessage(MessageSignalData& data)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto found = m_contexts.find(data.GetConnection());
    if (found == m_contexts.end())
        return;
    Entry& entry = found->second;
    const Message* message = data.GetMessage();
    // A reply with serial 41 on an entry at 40 releases a request and stores 41; its second
    // arrival compares 41 with 41 and releases nothing. The serial must therefore be stored after
    // the test.
    const std::uint64_t serial = MessageSignalData::GetSerial();
    // A reply on the owner's own signals arrives here twice: the serial lets
    // it release one request only.
    if (data.IsTcp() && message != nullptr && message->IsReply() && serial > entry.serial && m_hooks.replyArrived)
        m_hooks.replyArrived(data.GetConnection());
    entry.serial = serial;
    // Until the connection is reported up, a message moves the serial but neither counts as
    // activity nor sets the GUID.
    if (!entry.context.connection.connected)
        return;
    entry.activity = m_hooks.now();
    if (message != nullptr && message->IsReply() && ToLowerClassic(message->GetName()) == "disco")
        HandleDiscoReply(entry, *message);
    // The client has no folder tree, so it shows no console prompt.
}

void ConnectionContextRegistry::HandleDiscoReply(Entry& entry, const Message& message)
{
    // A Guid that does not parse drops the whole reply, its network fields too; a reply without a
    // Guid still gets to the network fields.
    if (const std::string* text = message.GetValue("Guid")) {
        ConnectionGuid guid;
        if (!ConnectionGuid::Parse(*text, guid))
            return;
        const ConnectionHandle connection = entry.context.connection.connection;
        entry.context.guid = guid;
        // A node that answers with another GUID moves there, so that its
        // disconnection cleans the right node entry.
        const auto byConnection = m_nodeByConnection.find(connection);
        // Compared with the parsed GUID's own text, the form used as map key, not with the peer's
        // spelling. An unchanged GUID leaves both maps alone.
        if (byConnection == m_nodeByConnection.end() || byConnection->second != guid.ToString()) {
            RemoveFromNode(connection);
            AddToNode(guid, connection);
        }
    }
    // Sweep's probes ask only for class name and IP. Taking such a partial answer would blank the
    // stored port, mask and gateway, so all five fields are required.
    if (HasDiscoNetwork(message))
        entry.context.connection.remote = DiscoNetworkInfo(message);
}

// With interval 10 and timeout 25, a client connection silent for 9 seconds is left alone, one
// silent for 10 to 25 is probed, and one silent for 26 is closed. Each restart adds a handle to
// the closed set, which that walk then skips.
void ConnectionContextRegistry::Sweep(double interval, double timeout)
{
    // The runtime reports a close later, on the io thread: a connection
    // closed in this sweep is not closed again when the walk restarts.
    std::set<ConnectionHandle> closed;
    bool restart = true;
    while (restart) {
        restart = false;
        std::vector<ConnectionHandle> probes;
        ConnectionHandle toClose;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            const double now = m_hooks.now();
            for (const auto& item : m_contexts) {
                const Entry& entry = item.second;
                if (!entry.context.connection.connected || !entry.context.connection.client
                    || closed.count(item.first) != 0)
                    continue;
                const double silence = now - entry.activity;
                if (silence < interval)
                    continue;
                if (silence > timeout) {
                    toClose = item.first;
                    break;
                }
                probes.push_back(item.first);
            }
        }
        // Probes and the close run after the lock is released, from copied handles, so the library
        // and the queue are not entered with it held.
        for (ConnectionHandle connection : probes) {
            if (m_hooks.sendDiscoRequest)
                m_hooks.sendDiscoRequest(connection, { DiscoClassname, DiscoIP });
        }
        if (toClose.IsValid()) {
            closed.insert(toClose);
            m_library.Disconnect(toClose);
            restart = true;
        }
    }
}

// Meant for the end of a pause in sweeping: connections that were not probed meanwhile may look
// silent past the timeout, and the next Sweep would close them without a probe.
void ConnectionContextRegistry::Refresh()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const double now = m_hooks.now();
    for (auto& item : m_contexts)
        item.second.activity = now;
}

} // namespace Vexlink3
