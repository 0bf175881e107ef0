#pragma once

#include "context/ConnectionContext.h"
#include "dispatch/MessageSignalData.h"
#include "transport/IVexlinkLibrary.h"
#include "transport/SenderLogLimit.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Vexlink3 {

// Only a unicast host of the own network may be connected to on a peer's
// word: not 0, not a broadcast or multicast address, not loopback unless the
// library itself runs on loopback.
bool IsConnectableAddress(const NetworkInfo& own, std::uint32_t address);
// A Port text as a 16-bit number; 0 when absent or unreadable.
std::uint16_t ReadPortText(const std::string* text);
// A peer's network as a "Disco" answer gives it; missing texts stay empty.
NetworkInfo DiscoNetworkInfo(const Message& disco);
// Whether the answer names the whole network: IP, Port, SubnetMask, Gateway, Dhcp.
bool HasDiscoNetwork(const Message& disco);

// The client's record of every connection the library reports, linked to
// the node's GUID once the node names it: lookups by connection and GUID,
// the connections opened to discovered nodes, and the keep-alive sweep that
// probes silent client connections and closes them when they stay silent.
// Contexts are handed out as copies, so no caller holds a removed one.
// Connection events are logged through the limiter, by the peer's host (its
// link-layer address where known, else its address): a host that answers
// discovery and closes each connection at once would otherwise write two
// lines a connection, and one with many addresses two lines an address.
class ConnectionContextRegistry : public IConnectionContextProvider
{
public:
    struct Hooks
    {
        std::function<void(const std::string&)> log;
        // Between two lines of a kind of one peer.
        std::chrono::milliseconds logInterval = std::chrono::minutes(1);
        // Sends a Disco request asking for the keys, through the command queue.
        std::function<void(ConnectionHandle, const std::vector<int>&)> sendDiscoRequest;
        // A reply arrived: the connection's next queued request may go.
        std::function<void(ConnectionHandle)> replyArrived;
        // The connection is gone: its command queue forgets it.
        std::function<void(ConnectionHandle)> removeFromQueue;
        // The node's poll entry goes with any of its connections.
        std::function<void(const std::string& guidText)> removePollEntry;
        // Seconds on a steady clock.
        std::function<double()> now;
        // A peer's link-layer address, when the system knows it; unset, the
        // address counts.
        std::function<std::optional<std::string>(std::uint32_t peer)> linkAddress;
    };

    ConnectionContextRegistry(IVexlinkLibrary& library, Hooks hooks);

    ConnectionContext GetConnectionContext(ConnectionHandle connection) override;
    std::vector<ConnectionContext> GetConnectionContexts() override;
    // The client has no folder tree.
    bool SetCurrentFolder(ConnectionHandle, Folder*) override { return false; }
    bool SetAckEnabled(ConnectionHandle connection, bool enabled) override;
    bool IsAckEnabled(ConnectionHandle connection) override;

    // The node's first client connection, open or still opening.
    ConnectionContext GetConnectionContext(const ConnectionGuid& guid);
    // Connects to the node a "Disco" answer describes; no handle without IP
    // or Port, or for an address outside the configured network.
    ConnectionHandle ConnectToNode(const ConnectionGuid& guid, const Message& disco);
    // Whether a discovery answer may make the library connect to the address.
    bool IsConnectableAddress(std::uint32_t address);

    void OnConnection(const ConnectionResult& result);
    void OnMessage(MessageSignalData& data);
    // Probes client connections silent for at least the interval, closes
    // those silent for longer than the timeout (seconds).
    void Sweep(double interval, double timeout);
    // Every connection counts as active now.
    void Refresh();

private:
    struct Entry
    {
        ConnectionContext context;
        double activity = 0;
        std::uint64_t serial = 0;
    };

    void HandleDiscoReply(Entry& entry, const Message& message);
    void LogConnection(const ConnectionResult& result);
    void AddToNode(const ConnectionGuid& guid, ConnectionHandle connection);
    void RemoveFromNode(ConnectionHandle connection);

    IVexlinkLibrary& m_library;
    Hooks m_hooks;
    std::recursive_mutex m_mutex;
    std::map<ConnectionHandle, Entry> m_contexts;
    std::map<std::string, std::pair<ConnectionGuid, std::set<ConnectionHandle>>> m_nodes;
    std::map<ConnectionHandle, std::string> m_nodeByConnection;
    SenderLogLimit m_connectionLog; // under the lock
};

} // namespace Vexlink3
