/*
 * Keeps the table of peer nodes and routes UDP datagrams, and the first message of each accepted
 * TCP connection, to the node they belong to. DiscoInfo datagrams create, complete or refresh
 * nodes, while an accepted connection waits in accepted_ until its first message names a device.
 * Nodes report back through the sink methods, which pass the events on to eventSink_. Changes to
 * the table go through publish(), which copies it under a mutex for snapshot(); the table itself
 * has no lock. A node that leaves while still connected moves to retired_ until it reports its
 * closing.
 */
#include "nodes/Nodes.h"

#include "codec/Debug.h"
#include "message/MessageId.h"
#include "messages/DiscoveryMessages.h"
#include "messages/SessionMessages.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <random>
#include <thread>

namespace vexlinklibrary {

namespace {
// One announcement at a time in the whole process.
std::atomic<bool> announcing { false };
} // namespace

void pauseMs(std::uint32_t ms, double timeScale)
{
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<std::int64_t>(ms * 1000.0 * timeScale)));
}

Nodes::Nodes(boost::asio::io_service& ioService, NodesEventSink& eventSink, UdpSocket& udpSocket,
    const VexlinkAddress& ownAddress, const NetworkInfoRecord& networkInfo, const BLOCK& serialNumber,
    bool announceEnabled, const NodesOptions& options)
    : ioService_(ioService)
    , eventSink_(eventSink)
    , udpSocket_(udpSocket)
    , ownAddress_(ownAddress)
    , networkInfo_(networkInfo)
    , serialNumber_(serialNumber)
    , options_(options)
    , datagramSender_(udpSocket, serialNumber, ownAddress, networkInfo)
    , startupSequence_(ioService, udpSocket, ownAddress, networkInfo, serialNumber, options.timeScale)
    , server_(ioService, options.timeScale)
    , announceTimer_(ioService, options.timeScale)
    , sweepTimer_(ioService, options.timeScale)
    , announceEnabled_(announceEnabled)
    , alive_(std::make_shared<Nodes*>(this))
{
    // start() starts this timer in either case, but without the sink its ticks do not reach
    // onTimer(), so nothing is announced periodically.
    if (announceEnabled_)
        announceTimer_.addSink(this);
    sweepTimer_.addSink(this);
}

Nodes::~Nodes()
{
    alive_.reset();
    announceTimer_.stop();
    sweepTimer_.stop();
    // Cleared only if it is still ours, so a sink set by someone else stays in place.
    if (udpSocket_.sink() == this)
        udpSocket_.clearSink(this);
    for (auto& entry : accepted_) {
        entry.socket->clearSink(this);
        entry.socket->stop();
    }
    // The table owns its nodes: they go with it.
    for (auto& node : nodes_)
        node->clearEventSink(this);
    // Retired nodes still have this object as their sink, so they are detached like those in the
    // table before both are destroyed.
    for (auto& node : retired_)
        node->clearEventSink(this);
}

void Nodes::pickSessionNumber()
{
    if (options_.sessionNumberSource) {
        hostSessionNumber_ = options_.sessionNumberSource();
    } else {
        // Used when the options give no source of their own. The cast keeps the low 16 bits, so
        // 70000 would become 4464.
        std::minstd_rand generator(static_cast<std::uint32_t>(std::time(nullptr)));
        hostSessionNumber_ = static_cast<std::uint16_t>(generator());
    }
    debugTrace("host session number is " + std::to_string(hostSessionNumber_) + "\n");
}

void Nodes::start(const std::string& localAddress)
{
    // The number comes first because every node gets it with its DiscoInfo, and those can arrive
    // as soon as the sockets run.
    pickSessionNumber();
    server_.start(this, localAddress);
    // The sink is set before the socket starts, so that no early datagram goes unheard.
    udpSocket_.setSink(this);
    udpSocket_.setNetworkInfo(networkInfo_);
    udpSocket_.start(localAddress);
    if (announceEnabled_)
        announce();
    startupSequence_.start();
    announceTimer_.start(announcePeriodMs);
    sweepTimer_.start(firstMessageTimeoutMs);
}

void Nodes::stop()
{
    announceTimer_.stop();
    sweepTimer_.stop();
    startupSequence_.stop();
    udpSocket_.stop();
    if (udpSocket_.sink() == this)
        udpSocket_.clearSink(this);
    server_.stop(this);
    Node* lastWithoutPeer = nullptr;
    for (auto& node : nodes_) {
        if (node->hasPeerInfo())
            node->close(true);
        else
            lastWithoutPeer = node.get();
    }
    // Erasing waits until the loop is over, since it would invalidate the loop's iterators. The
    // sink is cleared first, so the node's destruction reports nothing here.
    if (lastWithoutPeer != nullptr) {
        const auto found = std::find_if(
            nodes_.begin(), nodes_.end(), [lastWithoutPeer](const auto& n) { return n.get() == lastWithoutPeer; });
        (*found)->clearEventSink(this);
        nodes_.erase(found);
        publish();
    }
    for (auto& entry : accepted_) {
        entry.socket->clearSink(this);
        entry.socket->stop();
    }
    accepted_.clear();
}

// Returns a borrowed pointer, valid until the node leaves the table, or null if no node has that
// number.
Node* Nodes::findDevice(std::uint16_t device) const
{
    for (const auto& node : nodes_) {
        if (node->deviceNumber() == device)
            return node.get();
    }
    return nullptr;
}

Node* Nodes::findNode(const VexlinkAddress& address) const
{
    return findDevice(address.device());
}

// Appends to the vector without clearing it first.
void Nodes::nodeDevices(std::vector<std::uint16_t>& devices) const
{
    for (const auto& node : nodes_)
        devices.push_back(node->deviceNumber());
}

// Returns 0 for an unknown device, so a caller cannot tell that from a node whose number is 0.
std::uint16_t Nodes::peerSessionNumber(const VexlinkAddress& address) const
{
    const Node* node = findNode(address);
    return node != nullptr ? node->peerSessionNumber() : 0;
}

void Nodes::sendDiscoInfo(std::uint16_t device)
{
    // The query is addressed to one device but sent to the subnet's broadcast address, so the
    // device's IP address need not be known.
    const DiscoInfo query(ownAddress_, VexlinkAddressImpl(device), serialNumber_, networkInfo_, 10000);
    ByteBuffer bytes;
    query.encode(bytes);
    udpSocket_.sendTo(bytes, directedBroadcastOf(networkInfo_));
}

void Nodes::removeAllNodes()
{
    for (auto& node : nodes_) {
        // The sink is told while the nodes are still in the table. It must not add or remove nodes
        // from this call, as the loop is running over them.
        eventSink_.nodeRemoved(node->deviceNumber());
        node->clearEventSink(this);
    }
    nodes_.clear();
    publish();
}

void Nodes::sayGoodbyeToAll()
{
    for (auto& node : nodes_)
        node->sendGoodbye();
}

void Nodes::announceAddressUsed()
{
    datagramSender_.sendAddressUsed();
}

void Nodes::announce()
{
    bool expected = false;
    // The flag is taken in one atomic step. A caller that finds it set returns without sending or
    // waiting.
    if (!announcing.compare_exchange_strong(expected, true))
        return;
    const DiscoInfo query(ownAddress_, VexlinkAddressImpl(allDevices), serialNumber_, networkInfo_, 10000);
    ByteBuffer bytes;
    query.encode(bytes);
    // The same query goes out twice, to the limited broadcast address and then to the subnet's
    // own. The pause between them blocks this thread.
    udpSocket_.sendTo(bytes, 0xFFFFFFFF);
    pauseMs(100, options_.timeScale);
    udpSocket_.sendTo(bytes, directedBroadcastOf(networkInfo_));
    announcing.store(false);
}

Node* Nodes::track(std::unique_ptr<Node> node)
{
    // The hook keeps the snapshot current when a node changes by itself. It captures this object,
    // and retire() removes it when the node leaves the table.
    node->setChangeHook([this] { publish(); });
    nodes_.push_back(std::move(node));
    publish();
    // The pointer stays valid when the vector grows, because only the unique_ptr moves and not the
    // node.
    return nodes_.back().get();
}

void Nodes::publish()
{
    // The list is built before the lock is taken, so readers wait only for the move.
    std::vector<PeerSnapshot> peers;
    for (const auto& node : nodes_)
        peers.push_back({ node->deviceNumber(), node->peerSessionNumber(), node->peerNetworkInfo() });
    std::lock_guard<std::mutex> lock(snapshotMutex_);
    snapshot_ = std::move(peers);
}

std::vector<PeerSnapshot> Nodes::snapshot() const
{
    std::lock_guard<std::mutex> lock(snapshotMutex_);
    return snapshot_;
}

// Counts the table alone; waiting connections and retired nodes do not use up places. With
// maxNodes at 2, the third node is refused.
bool Nodes::full() const
{
    if (nodes_.size() < options_.maxNodes)
        return false;
    debugTrace("node table full: " + std::to_string(nodes_.size()) + " nodes\n");
    return true;
}

void Nodes::dataReceived(const ByteBuffer& bytes, Socket& socket)
{
    // Besides the UDP socket, the sockets that report here are accepted ones still waiting for
    // their first message; takeAccepted() ends that.
    if (&socket == &udpSocket_)
        datagramReceived(bytes);
    else
        firstMessage(bytes, socket);
}

void Nodes::datagramReceived(const ByteBuffer& bytes)
{
    const MessageHeader header(bytes);
    const std::uint32_t sender = udpSocket_.senderAddress();
    if (header.isError()) {
        // An error datagram matters only as a reply to our Hello; others are dropped.
        if (header.messageId() == idHello) {
            if (Node* node = findDevice(header.sourceAddress().device()))
                node->helloReceived(bytes, true);
        }
        return;
    }
    switch (header.messageId()) {
    case idDiscoInfo:
        // The sender is entered in the table before it gets its answer. Each call makes its own
        // checks, so a DiscoInfo ignored by the first may still be answered by the second.
        discoInfoReceived(bytes, sender);
        answerDiscoInfo(bytes);
        return;
    case idHello:
        if (Node* node = findDevice(header.sourceAddress().device()))
            node->helloReceived(bytes, false);
        return;
    case idGoodbye: {
        // Only the leaving device itself, from its own address, ends its session.
        const Goodbye goodbye(bytes);
        Node* node = findDevice(goodbye.deviceAddress());
        if (node == nullptr)
            return;
        // A Goodbye for device 5 is ignored if its header names device 7 as the source, or if it
        // came from another IP address than the one device 5 gave.
        if (goodbye.deviceAddress() != header.sourceAddress().device()
            || sender != node->peerNetworkInfo().ipAddress()) {
            debugTrace("Goodbye for device " + std::to_string(goodbye.deviceAddress()) + " from " + ipv4Text(sender)
                + " ignored\n");
            return;
        }
        node->close(false);
        // The pointer must not be used after this call, as retire() may already have freed the
        // node.
        retire(node);
        return;
    }
    default:
        // Any other datagram from a known device counts as a sign of life, even one addressed to
        // somebody else and therefore not delivered below.
        if (Node* node = findDevice(header.sourceAddress().device()))
            node->restartWatchdog(10000, false);
        if (header.destinationAddress().device() == ownAddress_.device()
            || header.destinationAddress().device() == allDevices)
            eventSink_.messageReceived(bytes);
    }
}

// Takes the node out of the table at once, so the same device can get a new node while the old one
// is still closing. A node still connected is kept in retired_ until releaseRetired() finds it
// disconnected.
void Nodes::retire(Node* node)
{
    const auto found = std::find_if(nodes_.begin(), nodes_.end(), [node](const auto& n) { return n.get() == node; });
    if (found == nodes_.end())
        return;
    // Ownership is moved out first; erasing the entry would otherwise destroy the node here.
    std::unique_ptr<Node> owned = std::move(*found);
    nodes_.erase(found);
    owned->setChangeHook(nullptr);
    publish();
    if (!owned->isConnected())
        owned->clearEventSink(this); // nothing more will be reported; freed now
    else
        retired_.push_back(std::move(owned));
}

void Nodes::releaseRetired()
{
    // Called once a retired node reported its closing; freed after that call returns.
    std::vector<std::unique_ptr<Node>> done;
    for (auto it = retired_.begin(); it != retired_.end();) {
        if (!(*it)->isConnected()) {
            (*it)->clearEventSink(this);
            done.push_back(std::move(*it));
            it = retired_.erase(it);
        } else {
            ++it;
        }
    }
    if (done.empty())
        return;
    // Handlers may have to be copyable, which a vector of unique_ptr is not, so the lambda holds
    // it through a shared_ptr.
    auto shared = std::make_shared<std::vector<std::unique_ptr<Node>>>(std::move(done));
    ioService_.post([shared] { shared->clear(); });
}

void Nodes::socketAccepted(const std::shared_ptr<TcpSocket>& socket)
{
    if (full()) {
        socket->stop();
        return;
    }
    accepted_.push_back({ socket, 0 });
    // The sink has to be in place before the connection is reported as established, or the first
    // message could be missed.
    socket->setSink(this);
    socket->connectionEstablished();
}

// Ends the waiting of an accepted socket and hands it to the caller, or returns null if it was not
// waiting. The shared_ptr is copied before the entry goes, as the entry may hold the last
// reference.
std::shared_ptr<TcpSocket> Nodes::takeAccepted(Socket& socket)
{
    for (auto it = accepted_.begin(); it != accepted_.end(); ++it) {
        if (it->socket.get() == &socket) {
            auto taken = it->socket;
            accepted_.erase(it);
            taken->clearSink(this);
            return taken;
        }
    }
    return nullptr;
}

// The empty handler holds a reference until the io_service runs it, so the socket is not destroyed
// inside its own callback.
void Nodes::socketClosed(Socket& socket)
{
    // An accepted connection that closed before naming its device.
    if (auto taken = takeAccepted(socket))
        ioService_.post([taken] {});
}

// Decides by the source device in the header: an unknown device gets a new node, a known one at
// the same IP address may take the connection over, and anything else is refused.
void Nodes::firstMessage(const ByteBuffer& bytes, Socket& socket)
{
    const auto accepted = takeAccepted(socket);
    if (!accepted)
        return;
    const MessageHeader header(bytes);
    const std::uint16_t device = header.sourceAddress().device();
    Node* node = findDevice(device);
    if (node == nullptr) {
        if (full()) {
            accepted->stop();
            return;
        }
        node = track(
            std::make_unique<Node>(accepted, datagramSender_, ownAddress_, networkInfo_, serialNumber_, options_));
        node->setEventSink(this);
        node->startReceiving();
        // The message was read before the node had the socket, so it is handed over here;
        // otherwise the node would never see it.
        node->dataReceived(bytes, *accepted);
        return;
    }
    if (node->hasPeerInfo() && accepted->remoteAddress() == node->peerNetworkInfo().ipAddress()) {
        // Say devices 3 and 7 connect to each other at once. Device 3 sees 3 < 7 and stops the
        // accepted connection; device 7 sees that 7 < 3 is false and takes over the one from
        // device 3. Both end up on the same connection.
        if (node->opensOwnConnection() && ownAddress_.device() < device) {
            // Both sides connected at once: taking over on both would close
            // both connections. The lower device number keeps its own.
            debugTrace("crossed connection from device " + std::to_string(device) + ": keeping ours\n");
            accepted->stop();
            ioService_.post([accepted] {});
            return;
        }
        // The device has connected anew: its node and table entry stay, and only the peer data and
        // the socket are replaced.
        node->resetPeer();
        node->replaceSocket(accepted);
        node->startReceiving();
        node->dataReceived(bytes, *accepted);
        return;
    }
    // A connection claiming a device that is not its own, or one whose node
    // waits for its DiscoInfo: refused.
    debugTrace("connection from " + ipv4Text(accepted->remoteAddress()) + " for device " + std::to_string(device)
        + " refused\n");
    accepted->stop();
    ioService_.post([accepted] {});
}

void Nodes::discoInfoReceived(const ByteBuffer& bytes, std::uint32_t fromAddress)
{
    const DiscoInfo disco(bytes);
    const std::uint16_t device = disco.deviceAddress();
    const std::uint16_t destination = disco.header().destinationAddress().device();
    // Our own broadcasts can come back to us and are dropped here. With announcing off, only a
    // DiscoInfo addressed to this very device counts.
    if (device == ownAddress_.device() || (!announceEnabled_ && destination != ownAddress_.device()))
        return;
    if (disco.networkInfo().ipAddress() != fromAddress) {
        debugTrace("DiscoInfo of device " + std::to_string(device) + " naming "
            + ipv4Text(disco.networkInfo().ipAddress()) + " came from " + ipv4Text(fromAddress) + ": ignored\n");
        return;
    }
    // A node made from an accepted connection has no peer info at first. A DiscoInfo from the same
    // IP address completes that node, so no second one is created for the device.
    if (findDevice(device) == nullptr) {
        const auto waiting
            = std::find_if(nodes_.begin(), nodes_.end(), [](const auto& n) { return !n->hasPeerInfo(); });
        if (waiting != nodes_.end() && (*waiting)->peerNetworkInfo().ipAddress() == disco.networkInfo().ipAddress())
            adoptNode(**waiting, disco);
    }
    // Looked up again because adoptNode() may just have given a node this number.
    Node* node = findDevice(device);
    if (node == nullptr) {
        node = addNode(disco);
        // Only information sent to us directly, as an answer to our query is, makes us connect. A
        // broadcast query just enters the device in the table.
        if (node != nullptr && disco.header().isInformation() && destination == ownAddress_.device())
            node->connect();
    } else {
        node->discoInfoRefresh(disco);
    }
}

void Nodes::adoptNode(Node& node, const DiscoInfo& discoInfo)
{
    node.applyDiscoInfo(discoInfo, hostSessionNumber_);
    node.startTimers();
    const std::uint16_t device = discoInfo.header().sourceAddress().device();
    // The connection is already up, but nodeConnected() drops reports for device 0, so it is
    // reported here once the number is known.
    if (device != 0)
        eventSink_.nodeConnected(device);
}

// Returns null when the table is full. The node is not connected here; that is left to the caller.
Node* Nodes::addNode(const DiscoInfo& discoInfo)
{
    if (full())
        return nullptr;
    Node* node = track(
        std::make_unique<Node>(ioService_, datagramSender_, ownAddress_, networkInfo_, serialNumber_, options_));
    node->applyDiscoInfo(discoInfo, hostSessionNumber_);
    node->setEventSink(this);
    return node;
}

void Nodes::answerDiscoInfo(const ByteBuffer& bytes)
{
    const DiscoInfo query(bytes);
    // Only queries are answered. Answering information as well would make two devices reply to
    // each other without end.
    if (query.header().isInformation())
        return;
    const std::uint16_t source = query.header().sourceAddress().device();
    const std::uint16_t destination = query.header().destinationAddress().device();
    // Queries to this device or to all devices are answered, whether or not announcing is enabled.
    if (source == ownAddress_.device() || (destination != ownAddress_.device() && destination != allDevices))
        return;
    if (query.networkInfo().ipAddress() != udpSocket_.senderAddress())
        return; // answers go only to the address the query came from
    DiscoInfo answer(ownAddress_, query.header().sourceAddress(), serialNumber_, networkInfo_, 10000);
    answer.setInformation(true);
    answer.updateMessageLength();
    ByteBuffer out;
    answer.encode(out);
    udpSocket_.sendTo(out, query.networkInfo().ipAddress());
}

void Nodes::messageReceived(const ByteBuffer& bytes)
{
    eventSink_.messageReceived(bytes);
}

void Nodes::networkInfoRequested(const ByteBuffer& bytes)
{
    const MessageHeader header(bytes);
    // Information with this id is itself an answer and needs none.
    if (header.messageId() != idGetNetworkInfo || header.isInformation())
        return;
    if (Node* node = findNode(header.sourceAddress()))
        node->sendGetNetworkInfoInformation();
}

void Nodes::nodeConnectFailed(std::uint16_t device)
{
    // Device 0 stands for a node whose number is not known yet, so the sink is not told.
    if (device != 0)
        eventSink_.nodeConnectFailed(device);
}

void Nodes::nodeConnected(std::uint16_t device)
{
    if (device != 0)
        eventSink_.nodeConnected(device);
}

void Nodes::nodeDisconnected(std::uint16_t device)
{
    if (device != 0)
        eventSink_.nodeDisconnected(device);
    // Runs for device 0 as well, since any closing may be the one a retired node was waiting for.
    releaseRetired();
}

void Nodes::onTimer(Timer& timer)
{
    if (&timer == &announceTimer_) {
        announce();
        return;
    }
    // Accepted connections that stayed silent for a whole sweep period are closed.
    for (auto it = accepted_.begin(); it != accepted_.end();) {
        // The first sweep only counts. A connection accepted just before a sweep is closed one
        // full period later, and one accepted just after it lives for nearly two.
        if (++it->sweepsSeen >= 2) {
            debugTrace("connection from " + ipv4Text(it->socket->remoteAddress()) + " sent nothing: closed\n");
            // The sink is cleared before the stop, so that closing cannot call socketClosed() and
            // change accepted_ in the middle of this loop.
            it->socket->clearSink(this);
            it->socket->stop();
            it = accepted_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace vexlinklibrary
