/*
 * Keeps one peer's TCP connection, session handshake and keep-alive in step. Socket events and
 * received bytes enter here, the current session state decides what they mean, and it calls back
 * into the node to transmit, deliver or change state. Peer information has to be applied before
 * the socket reports its start, since without it neither handshake nor timers begin. The watchdog
 * measures silence from the peer, while the keep-alive timer makes this node announce itself.
 */
#include "nodes/Node.h"

#include "codec/Debug.h"
#include "message/MessageId.h"
#include "messages/DiscoveryMessages.h"
#include "messages/SVValueMessages.h"
#include "messages/SessionMessages.h"
#include "nodes/DatagramSender.h"

#include <algorithm>

namespace vexlinklibrary {

Node::Node(boost::asio::io_service& ioService, DatagramSender& datagramSender, const VexlinkAddress& ownAddress,
    const NetworkInfoRecord& networkInfo, const BLOCK& serialNumber, const NodesOptions& options)
    : Node(ioService, std::make_shared<TcpSocket>(ioService, options.timeScale), datagramSender, ownAddress,
        networkInfo, serialNumber, options)
{ }

Node::Node(const std::shared_ptr<TcpSocket>& socket, DatagramSender& datagramSender, const VexlinkAddress& ownAddress,
    const NetworkInfoRecord& networkInfo, const BLOCK& serialNumber, const NodesOptions& options)
    : Node(socket->ioService(), socket, datagramSender, ownAddress, networkInfo, serialNumber, options)
{
    // Until a DiscoInfo is applied, the connection's remote address is all that is recorded about
    // the peer.
    peerNetworkInfo_.setIpAddress(socket->remoteAddress());
}

Node::Node(boost::asio::io_service& ioService, const std::shared_ptr<TcpSocket>& socket, DatagramSender& datagramSender,
    const VexlinkAddress& ownAddress, const NetworkInfoRecord& networkInfo, const BLOCK& serialNumber,
    const NodesOptions& options)
    : ownAddress_(ownAddress)
    , networkInfo_(networkInfo)
    , serialNumber_(serialNumber)
    , datagramSender_(datagramSender)
    , options_(options)
    , watchdog_(ioService, options.timeScale)
    , keepAlive_(ioService, options.timeScale)
    , state_(&NodeSessionStateClosed::instance())
{
    adoptSocket(socket);
}

Node::~Node()
{
    // A virtual call in a destructor reaches Node's own stopTimers(), not an override in a derived
    // class.
    stopTimers();
    releaseSocket(socket_);
    releaseSocket(previousSocket_);
}

void Node::adoptSocket(const std::shared_ptr<TcpSocket>& socket)
{
    socket_ = socket;
    socket_->setSink(this);
}

void Node::releaseSocket(std::shared_ptr<TcpSocket>& socket)
{
    if (!socket)
        return;
    // The sink goes first, so that stopping does not report back to a node that may be in its
    // destructor.
    socket->clearSink(this);
    socket->stop();
    socket.reset();
}

void Node::setEventSink(NodeEventSink* sink)
{
    debugAssert(eventSink_ == nullptr);
    eventSink_ = sink;
}

void Node::clearEventSink(NodeEventSink* sink)
{
    // Comparing first keeps a late caller from removing a sink that was set after its own.
    if (debugAssert(eventSink_ == sink))
        eventSink_ = nullptr;
}

void Node::applyDiscoInfo(const DiscoInfo& discoInfo, std::uint16_t hostSessionNumber)
{
    peerNetworkInfo_ = discoInfo.networkInfo();
    peerAddress_ = VexlinkAddressImpl(discoInfo.deviceAddress());
    peerSerialNumber_ = discoInfo.serialNumber();
    peerCost_ = discoInfo.cost();
    peerMaxMessageSize_ = discoInfo.maxMessageSize();
    // A peer announcing a tiny period would have us flood it with DiscoInfo:
    // the first period has the same floor as later adjustments.
    const std::uint16_t floor = options_.minKeepAlivePeriodMs;
    // With a floor of 1000, an announced 300 gives 1000 and 5000 stays 5000. The trace below
    // appears once until resetPeer() rearms it.
    keepAlivePeriod_ = std::max(discoInfo.keepAlivePeriod(), floor);
    if (discoInfo.keepAlivePeriod() < floor && !keepAliveFloorTraced_) {
        keepAliveFloorTraced_ = true;
        debugTrace("Node " + std::to_string(peerAddress_.device()) + " announced a keep-alive period of "
            + std::to_string(discoInfo.keepAlivePeriod()) + " ms: " + std::to_string(floor) + " ms used\n");
    }
    hostSessionNumber_ = hostSessionNumber;
    hasPeerInfo_ = true;
    notifyChanged();
}

// A connected node takes only the period from a repeated announcement. One without a connection
// takes the whole record, keeps its host session number and connects again.
void Node::discoInfoRefresh(const DiscoInfo& discoInfo)
{
    restartWatchdog(discoInfo.keepAlivePeriod(), true);
    if (!connected_) {
        applyDiscoInfo(discoInfo, hostSessionNumber_);
        connect();
    }
}

void Node::resetPeer()
{
    // From here on socketStarted() and socketRejected() ignore the current socket's events until a
    // DiscoInfo is applied again.
    hasPeerInfo_ = false;
    keepAliveFloorTraced_ = false;
    hostSessionNumber_ = 0;
    keepAlivePeriod_ = 0;
    peerMaxMessageSize_ = 0;
    peerCost_ = 0;
    peerSerialNumber_ = BLOCK();
    peerAddress_ = VexlinkAddressImpl();
    peerNetworkInfo_ = NetworkInfoRecord();
    notifyChanged();
}

void Node::replaceSocket(const std::shared_ptr<TcpSocket>& socket)
{
    // There is one slot for a replaced socket, so an earlier occupant is released before the
    // current socket moves in.
    releaseSocket(previousSocket_);
    previousSocket_ = socket_;
    adoptSocket(socket);
    outgoing_ = false;
    peerNetworkInfo_.setIpAddress(socket->remoteAddress());
    // Stopped only after the swap: its close then matches previousSocket_, and socketClosed()
    // drops it without clearing connected_ or reporting a disconnect.
    previousSocket_->stop();
    notifyChanged();
}

bool Node::opensOwnConnection() const
{
    return outgoing_
        && (socket_->state() == TcpSocket::State::WaitForConnect
            || (connected_ && state_ != &NodeSessionStateStarted::instance()));
}

void Node::connect()
{
    outgoing_ = true;
    socket_->start(ipv4Text(peerNetworkInfo_.ipAddress()), ipv4Text(networkInfo_.ipAddress()));
}

void Node::startReceiving()
{
    socket_->connectionEstablished();
    // Set here too, because socketStarted() leaves the flag alone while there is no peer
    // information.
    connected_ = true;
}

void Node::helloReceived(const ByteBuffer& bytes, bool isError)
{
    if (!isError) {
        state_->helloReceived(*this, bytes);
        return;
    }
    // An error Hello is kept from the session state's handshake; a MultiSVGet without identifiers
    // goes to its sender instead.
    MultiSVGet probe(ownAddress_, MessageHeader(bytes).sourceAddress(), BaseValueGroups());
    state_->send(*this, probe);
}

void Node::restartWatchdog(std::uint16_t period, bool update)
{
    watchdog_.restart(watchdogPeriodMs);
    if (update && period != keepAlivePeriod_) {
        const std::uint16_t floor = options_.minKeepAlivePeriodMs;
        // The keep-alive runs 500 ms ahead of the announced period: with a floor of 1000, 5000
        // gives 4500 and 1400 gives 1000. Testing before subtracting keeps a small period from
        // wrapping to a large one in the cast.
        keepAlivePeriod_ = period >= floor + 500 ? static_cast<std::uint16_t>(period - 500) : floor;
        keepAlive_.restart(keepAlivePeriod_);
    }
}

void Node::startTimers()
{
    // The flag pairs each addSink() with one removeSink(), however often start or stop is called.
    if (timersRunning_)
        return;
    timersRunning_ = true;
    keepAlive_.addSink(this);
    keepAlive_.start(keepAlivePeriod_);
    watchdog_.addSink(this);
    watchdog_.start(watchdogPeriodMs);
}

void Node::stopTimers()
{
    if (!timersRunning_)
        return;
    timersRunning_ = false;
    watchdog_.stop();
    watchdog_.removeSink(this);
    keepAlive_.stop();
    keepAlive_.removeSink(this);
}

void Node::close(bool sayGoodbye)
{
    // Timers stop on both paths, so a closed node neither announces itself nor fails its watchdog
    // later.
    stopTimers();
    if (sayGoodbye) {
        state_->closeRequested(*this);
        // A plain stop() could cut off the Goodbye that is still waiting to be written.
        socket_->stopAfterWriting();
    } else {
        changeState(NodeSessionStateClosed::instance(), false);
        socket_->stop();
    }
}

void Node::sendGetNetworkInfoInformation()
{
    GetNetworkInfoInformation answer(ownAddress_, peerAddress_, serialNumber_, networkInfo_);
    state_->send(*this, answer);
}

void Node::sendThroughSession(VexlinkMessage& message)
{
    state_->send(*this, message);
}

void Node::dataReceived(const ByteBuffer& bytes, Socket&)
{
    const MessageHeader header(bytes);
    // Of the messages flagged as errors only Hello is acted on; the rest end here.
    if (header.isError()) {
        if (header.messageId() == idHello)
            helloReceived(bytes, true);
        return;
    }
    if (header.messageId() == idHello)
        helloReceived(bytes, false);
    else if (header.messageId() == idGoodbye)
        state_->goodbyeReceived(*this);
    else
        state_->messageReceived(*this, bytes);
}

void Node::socketStarted(Socket& socket)
{
    // A replaced socket may still report its start; it is stopped and must not touch the current
    // session.
    if (&socket != socket_.get()) {
        if (previousSocket_)
            previousSocket_->stop();
        debugTrace("Node::socketStarted() (old/connected)\n");
        return;
    }
    if (!hasPeerInfo_)
        return;
    connected_ = true;
    // The handshake and keepAlivePeriod_ both rest on the applied DiscoInfo, hence the check
    // above.
    state_->connected(*this);
    startTimers();
    if (eventSink_ != nullptr)
        eventSink_->nodeConnected(deviceNumber());
}

void Node::socketRejected(Socket& socket)
{
    if (&socket == socket_.get() && hasPeerInfo_) {
        // No retry is made here; discoInfoRefresh() connects again when called while the node is
        // not connected.
        if (eventSink_ != nullptr)
            eventSink_->nodeConnectFailed(deviceNumber());
        return;
    }
    debugTrace("Node::socketRejected() (old/connected)\n");
}

void Node::socketClosed(Socket& socket)
{
    if (&socket == socket_.get()) {
        connected_ = false;
        if (eventSink_ != nullptr)
            eventSink_->nodeDisconnected(deviceNumber());
    } else if (&socket == previousSocket_.get()) {
        releaseSocket(previousSocket_);
    }
}

void Node::onTimer(Timer& timer)
{
    // Both timers report here and are told apart by address; whatever is not the keep-alive is the
    // watchdog.
    if (&timer == &keepAlive_) {
        sendDiscoInfo(true);
        return;
    }
    debugTrace("Node " + std::to_string(deviceNumber()) + " failed Keep Alive !\n");
    state_->keepAliveFailed(*this);
    // No Goodbye is sent, as the peer has been silent for the whole watchdog period.
    close(false);
}

void Node::changeState(const NodeSessionState& state, bool trace)
{
    if (trace) {
        debugTrace("Node " + std::to_string(deviceNumber()) + " changed session state from " + state_->name() + " to "
            + state.name() + "\n");
    }
    // States are shared instances held by address, which is why opensOwnConnection() can compare
    // pointers.
    state_ = &state;
}

void Node::sendHello(bool information)
{
    Hello hello(ownAddress_, peerAddress_, hostSessionNumber_, supportedFlags);
    hello.setInformation(information);
    hello.updateMessageLength();
    state_->send(*this, hello);
}

void Node::sendGoodbye()
{
    Goodbye goodbye(ownAddress_, peerAddress_, ownAddress_.device());
    state_->send(*this, goodbye);
}

void Node::sendDiscoInfo(bool information)
{
    DiscoInfo disco(ownAddress_, peerAddress_, serialNumber_, networkInfo_, 10000);
    disco.setInformation(information);
    disco.updateMessageLength();
    state_->send(*this, disco);
}

void Node::transmit(VexlinkMessage& message)
{
    // Marks the message as sent on the connection; sendUnguaranteed() clears the same flag for
    // datagrams.
    message.setFlags(message.flags() | flagConnection);
    ByteBuffer bytes;
    message.encode(bytes);
    socket_->send(std::move(bytes));
}

void Node::takeHello(const ByteBuffer& bytes)
{
    // The number is kept for sendUnguaranteed(), which tags its datagrams with it.
    peerSessionNumber_ = Hello(bytes).sessionNumber();
    notifyChanged();
}

void Node::deliver(const ByteBuffer& bytes)
{
    const MessageHeader header(bytes);
    // Without a sink the message is dropped and the watchdog is not restarted either.
    if (eventSink_ == nullptr)
        return;
    if (header.messageId() == idDiscoInfo) {
        eventSink_->discoInfoReceived(bytes, socket_->remoteAddress());
    } else if (header.messageId() == idGetNetworkInfo) {
        eventSink_->networkInfoRequested(bytes);
    } else {
        // With update false the 10000 goes unused: the watchdog restarts with watchdogPeriodMs and
        // the keep-alive period stays.
        restartWatchdog(10000, false);
        eventSink_->messageReceived(bytes);
    }
}

} // namespace vexlinklibrary
