#pragma once

#include "message/NetworkInfoRecord.h"
#include "message/VexlinkAddress.h"
#include "nodes/NodeSessionState.h"
#include "nodes/NodesEventSink.h"
#include "nodes/NodesOptions.h"
#include "transport/TcpSocket.h"
#include "transport/Timer.h"
#include "values/TypedRecord.h"

namespace vexlinklibrary {

class DatagramSender;

// One peer device: what it announced, the TCP connection to it, the session
// handshake and the keep-alive. Io thread only.
class Node : public SocketEventSink, public TimerEventSink, public NodeSessionStateDelegate
{
public:
    static constexpr std::uint32_t watchdogPeriodMs = 25000;

    // A node made from discovery: it connects out on a socket of its own.
    Node(boost::asio::io_service& ioService, DatagramSender& datagramSender, const VexlinkAddress& ownAddress,
        const NetworkInfoRecord& networkInfo, const BLOCK& serialNumber, const NodesOptions& options = NodesOptions());
    // A node made for a connection the server accepted.
    Node(const std::shared_ptr<TcpSocket>& socket, DatagramSender& datagramSender, const VexlinkAddress& ownAddress,
        const NetworkInfoRecord& networkInfo, const BLOCK& serialNumber, const NodesOptions& options = NodesOptions());
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    void setEventSink(NodeEventSink* sink);
    void clearEventSink(NodeEventSink* sink);

    void applyDiscoInfo(const class DiscoInfo& discoInfo, std::uint16_t hostSessionNumber);
    void discoInfoRefresh(const class DiscoInfo& discoInfo);
    void resetPeer();
    void replaceSocket(const std::shared_ptr<TcpSocket>& socket);
    void connect();
    void startReceiving();
    void helloReceived(const ByteBuffer& bytes, bool isError);
    void restartWatchdog(std::uint16_t period, bool update);
    virtual void startTimers();
    virtual void stopTimers();
    // Closes the session; with sayGoodbye the Goodbye is written before the
    // connection closes. The node stays with its peer information.
    void close(bool sayGoodbye);

    std::uint16_t deviceNumber() const { return peerAddress_.device(); }
    const VexlinkAddressImpl& peerAddress() const { return peerAddress_; }
    const NetworkInfoRecord& peerNetworkInfo() const { return peerNetworkInfo_; }
    const BLOCK& peerSerialNumber() const { return peerSerialNumber_; }
    bool hasPeerInfo() const { return hasPeerInfo_; }
    bool isConnected() const { return connected_; }
    // True while the node's own outgoing connection is being set up (connecting,
    // or connected without a started session).
    bool opensOwnConnection() const;
    std::uint16_t peerSessionNumber() const override { return peerSessionNumber_; }
    virtual std::uint16_t ownSessionNumber() const { return hostSessionNumber_; }
    std::uint16_t keepAlivePeriod() const { return keepAlivePeriod_; }
    const NodeSessionState& sessionState() const { return *state_; }
    // The socket a message goes out on; for tests and the consumer layer.
    const std::shared_ptr<TcpSocket>& socket() const { return socket_; }

    // Requests: through the session.
    void sendGetNetworkInfoInformation();
    // Hands a message to the current session state (written on the connection).
    void sendThroughSession(VexlinkMessage& message);

    // SocketEventSink
    void dataReceived(const ByteBuffer& bytes, Socket& socket) override;
    void socketStarted(Socket& socket) override;
    void socketRejected(Socket& socket) override;
    void socketClosed(Socket& socket) override;

    // TimerEventSink
    void onTimer(Timer& timer) override;

    // NodeSessionStateDelegate
    void changeState(const NodeSessionState& state, bool trace) override;
    void sendHello(bool information) override;
    void sendGoodbye() override;
    void sendDiscoInfo(bool information) override;
    void messageDiscarded() override { }
    void transmit(VexlinkMessage& message) override;
    bool isOwnSessionNumber(std::uint16_t number) const override { return number == hostSessionNumber_; }
    void takeHello(const ByteBuffer& bytes) override;
    void deliver(const ByteBuffer& bytes) override;
    void close() override { close(false); }
    void helloAnswered() override { }
    void sessionEnding() override { }

private:
    Node(boost::asio::io_service& ioService, const std::shared_ptr<TcpSocket>& socket, DatagramSender& datagramSender,
        const VexlinkAddress& ownAddress, const NetworkInfoRecord& networkInfo, const BLOCK& serialNumber,
        const NodesOptions& options);
    void adoptSocket(const std::shared_ptr<TcpSocket>& socket);
    void releaseSocket(std::shared_ptr<TcpSocket>& socket);

    const VexlinkAddress& ownAddress_;
    const NetworkInfoRecord& networkInfo_;
    const BLOCK& serialNumber_;
    DatagramSender& datagramSender_;
    NodesOptions options_;
    NetworkInfoRecord peerNetworkInfo_;
    std::shared_ptr<TcpSocket> socket_;
    std::shared_ptr<TcpSocket> previousSocket_;
    VexlinkAddressImpl peerAddress_;
    BLOCK peerSerialNumber_;
    NodeEventSink* eventSink_ = nullptr;
    std::uint8_t peerCost_ = 0;
    std::uint32_t peerMaxMessageSize_ = 0;
    Timer watchdog_;
    Timer keepAlive_;
    std::uint16_t keepAlivePeriod_ = 0;
    std::uint16_t hostSessionNumber_ = 0;
    std::uint16_t peerSessionNumber_ = 0;
    const NodeSessionState* state_;
    bool hasPeerInfo_ = false;
    bool timersRunning_ = false;
    bool connected_ = false;
    bool outgoing_ = false;
    BaseValueGroups pendingAttributes_;
};

} // namespace vexlinklibrary
