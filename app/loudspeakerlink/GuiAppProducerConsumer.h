#pragma once

#include "core/ProtocolLibrary.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vexlink3 {

class MarshalQueue;

// The application's end of the protocol library, on the library's io
// thread: connects to the loudspeakers that answer discovery, and turns
// connections and the messages the application cares about into plain
// items on the marshal queue. It touches no framework object: the device,
// console and record of a node are made on the user-interface thread. At
// most nodeLimit nodes are connected or connecting at once, and at most
// addressLimit of them at one announced address, so one host announcing many
// nodes leaves room for the others; a new node past either is not connected
// (logged once until one goes).
class GuiAppProducerConsumer : public AppProducerConsumer
{
public:
    explicit GuiAppProducerConsumer(MarshalQueue& queue, std::size_t nodeLimit = 256, std::size_t addressLimit = 4);
    ~GuiAppProducerConsumer() override;

    void Attach() override;
    void Detach() override;

    // Classes beginning "VKTKWD": the application's own "VYDE" never is;
    // a node whose announced port is a port number (0 is the protocol's);
    // a node not yet connected only while there is room for it, in all and
    // at its address.
    bool IsWantedClass(const std::string* classname, const ConnectionGuid& guid, MessageSignalData& data) override;
    void OnDiscoReply(const ConnectionGuid& guid, const Message& disco, ConnectionHandle connection) override;
    void OnNodeDiscovered(ConnectionHandle connection) override;
    void OnConnectionClosed(ConnectionHandle connection) override;
    void OnSignal(MessageSignalData& data) override;
    using AppProducerConsumer::OnSignal;
    // A discovery reply that also names its class.
    bool IsDiscoReply(MessageSignalData& data) override;

    // Discovery replies whose connection is still opening (io thread).
    std::size_t pendingReplies() const { return m_pending.size(); }
    // Nodes whose connection is open (io thread).
    std::size_t connectedNodes() const { return m_connected.size(); }

private:
    struct PendingDiscoReply
    {
        ConnectionGuid guid;
        Disco disco;
        ConnectionHandle connection;
    };

    void postValue(MessageSignalData& data, bool isSet);
    // Whether a new node at the address would pass both bounds; logs a refusal.
    bool hasRoomFor(const std::string& address);
    void releaseAddress(ConnectionHandle connection);

    MarshalQueue& m_queue;
    const std::size_t m_nodeLimit;
    const std::size_t m_addressLimit;
    std::vector<SignalConnection> m_connections;
    // Used on the io thread only.
    std::map<ConnectionHandle, PendingDiscoReply> m_pending;
    std::set<ConnectionHandle> m_connected;
    // The announced address of each pending or connected node, and how many
    // are at each address.
    std::map<ConnectionHandle, std::string> m_addressOf;
    std::map<std::string, std::size_t> m_nodesAt;
    bool m_refusing = false;
    // The last address refused for its bound, logged once.
    std::string m_addressRefused;
    // The last node refused for its port, logged once.
    std::string m_portRefused;
};

} // namespace Vexlink3
