#pragma once

#include "core/ProtocolLibrary.h"
#include "transport/SenderLogLimit.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Vexlink3 {

class MarshalQueue;
struct MarshalItem;

// The application's end of the protocol library, on the library's io
// thread: connects to the loudspeakers that answer discovery, and turns
// connections and the messages the application cares about into plain
// items on the marshal queue. It touches no framework object: the device,
// console and record of a node are made on the user-interface thread. At
// most nodeLimit nodes are connected or connecting at once, and at most
// addressLimit of them answered from one host, so one host announcing many
// nodes leaves room for the others; a new node past either is not connected.
// A node is counted by the address its answer came from, never by the address
// it claims: an answer claiming another address than its sender's is refused,
// as is one whose sender is unknown, so no host takes a place, or the name,
// of a loudspeaker at another address. The addresses of one host's interface
// (aliases) share its link-layer address and so its share: where the system
// does not know that address yet when the answer comes, it does once the
// connection opens, and a node past its host's share is then closed unseen.
// Refusals are logged a few lines a minute per host (its link-layer address
// where known, else the sender's address), whatever their reasons; so are
// the node bound reached and a node's events dropped.
class GuiAppProducerConsumer : public AppProducerConsumer
{
public:
    explicit GuiAppProducerConsumer(MarshalQueue& queue, std::size_t nodeLimit = 256, std::size_t addressLimit = 4,
        SenderLogLimit refusalLog = SenderLogLimit());
    ~GuiAppProducerConsumer() override;

    void Attach() override;
    void Detach() override;

    // Classes beginning "VKTKWD": the application's own "VYDE" never is;
    // a node whose announced port is a port number (0 is the protocol's);
    // a node not yet connected only when its answer came from the address it
    // claims and while there is room for it, in all, at that address and on
    // its host.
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
    // Where the answer being handled came from: the datagram's sender, or the
    // peer of the connection it arrived on.
    std::optional<std::uint32_t> senderOf(const MessageSignalData& data);
    // Whether a new node answered from sender would pass the bounds in all
    // and at that address; logs a refusal.
    bool hasRoomFor(std::uint32_t sender);
    // Whether the host (link-layer address) has its share; logs a refusal of sender.
    bool hostIsFull(std::uint32_t sender, const std::string& host);
    // Whether the host of a node whose connection just opened has room for
    // it, counting it there when it has; logs a refusal.
    bool admitHost(ConnectionHandle connection);
    void countHost(ConnectionHandle connection, const std::string& host);
    // Whether a line of the kind about sender may be logged now; suppressed
    // then holds how many were not.
    bool admitLine(std::optional<std::uint32_t> sender, const char* kind, std::uint64_t& suppressed);
    // Logs a refusal of sender's answer, unless its lines are spent.
    void logRefusal(std::optional<std::uint32_t> sender, const std::string& what);
    // Hands a value, meters or a document over; logs the first of a node's
    // items dropped at the queue's bound.
    void post(MarshalItem&& item);
    // Forgets the node's count at its address and on its host.
    void releasePlace(ConnectionHandle connection);

    MarshalQueue& m_queue;
    const std::size_t m_nodeLimit;
    const std::size_t m_addressLimit;
    std::vector<SignalConnection> m_connections;
    // Used on the io thread only.
    std::map<ConnectionHandle, PendingDiscoReply> m_pending;
    std::set<ConnectionHandle> m_connected;
    // The address each pending or connected node answered from, and how
    // many answered from each address.
    std::map<ConnectionHandle, std::uint32_t> m_addressOf;
    std::map<std::uint32_t, std::size_t> m_nodesAt;
    // The link-layer address of each node's host, once known, and how many
    // nodes each host has.
    std::map<ConnectionHandle, std::string> m_hostOf;
    std::map<std::string, std::size_t> m_nodesOnHost;
    // The sender of the answer just admitted, and its host when known, for OnDiscoReply.
    std::uint32_t m_admittedSender = 0;
    std::optional<std::string> m_admittedHost;
    bool m_refusing = false;
    SenderLogLimit m_refusalLog;
};

} // namespace Vexlink3
