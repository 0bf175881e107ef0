#pragma once

#include "nodes/DatagramSender.h"
#include "nodes/Node.h"
#include "nodes/NodesEventSink.h"
#include "nodes/NodesOptions.h"
#include "nodes/StartupSequence.h"
#include "transport/TcpServer.h"

#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace vexlinklibrary {

class DiscoInfo;

// What the table publishes of one node for other threads.
struct PeerSnapshot
{
    std::uint16_t device = 0;
    std::uint16_t peerSessionNumber = 0;
    NetworkInfoRecord networkInfo;
};

// The host's table of peers: listens for sessions, receives every datagram,
// keeps one Node per peer device, decides which messages the library handles
// and which go to the application, and announces the host. Io thread only.
class Nodes final : public NodeEventSink, public SocketEventSink, public TcpServerEventSink, public TimerEventSink
{
public:
    static constexpr std::uint32_t announcePeriodMs = 60000;
    // An accepted connection must name its device within this time.
    static constexpr std::uint32_t firstMessageTimeoutMs = 25000;

    Nodes(boost::asio::io_service& ioService, NodesEventSink& eventSink, UdpSocket& udpSocket,
        const VexlinkAddress& ownAddress, const NetworkInfoRecord& networkInfo, const BLOCK& serialNumber,
        bool announceEnabled, const NodesOptions& options = NodesOptions());
    Nodes(const Nodes&) = delete;
    Nodes& operator=(const Nodes&) = delete;
    ~Nodes();

    // Throws NetworkExceptionImpl when the TCP server cannot listen.
    void start(const std::string& localAddress);
    void stop();

    Node* findNode(const VexlinkAddress& address) const;
    void nodeDevices(std::vector<std::uint16_t>& devices) const;
    std::uint16_t peerSessionNumber(const VexlinkAddress& address) const;
    void sendDiscoInfo(std::uint16_t device);
    void removeAllNodes();
    void sayGoodbyeToAll();
    void announceAddressUsed();
    void announce();

    // A copy of the table as the io thread last published it; any thread.
    std::vector<PeerSnapshot> snapshot() const;

    std::uint16_t hostSessionNumber() const { return hostSessionNumber_; }
    // True while the start-up bursts are still being sent.
    bool isStartingUp() const { return startupSequence_.isRunning(); }
    std::size_t nodeCount() const { return nodes_.size(); }
    DatagramSender& datagramSender() { return datagramSender_; }

    // NodeEventSink
    void discoInfoReceived(const ByteBuffer& bytes, std::uint32_t fromAddress) override;
    void messageReceived(const ByteBuffer& bytes) override;
    void networkInfoRequested(const ByteBuffer& bytes) override;
    void nodeConnectFailed(std::uint16_t device) override;
    void nodeConnected(std::uint16_t device) override;
    void nodeDisconnected(std::uint16_t device) override;

    // SocketEventSink: the UDP socket and accepted sockets not yet taken.
    void dataReceived(const ByteBuffer& bytes, Socket& socket) override;
    void socketStarted(Socket&) override { }
    void socketRejected(Socket&) override { }
    void socketClosed(Socket& socket) override;

    // TcpServerEventSink
    void socketAccepted(const std::shared_ptr<TcpSocket>& socket) override;

    // TimerEventSink
    void onTimer(Timer& timer) override;

private:
    struct AcceptedSocket
    {
        std::shared_ptr<TcpSocket> socket;
        int sweepsSeen = 0;
    };

    void pickSessionNumber();
    void datagramReceived(const ByteBuffer& bytes);
    void firstMessage(const ByteBuffer& bytes, Socket& socket);
    void answerDiscoInfo(const ByteBuffer& bytes);
    void adoptNode(Node& node, const DiscoInfo& discoInfo);
    Node* addNode(const DiscoInfo& discoInfo);
    Node* findDevice(std::uint16_t device) const;
    std::shared_ptr<TcpSocket> takeAccepted(Socket& socket);
    void retire(Node* node);
    void releaseRetired();
    bool full() const;
    Node* track(std::unique_ptr<Node> node);
    void publish();

    boost::asio::io_service& ioService_;
    NodesEventSink& eventSink_;
    UdpSocket& udpSocket_;
    const VexlinkAddress& ownAddress_;
    const NetworkInfoRecord& networkInfo_;
    const BLOCK& serialNumber_;
    NodesOptions options_;
    std::vector<std::unique_ptr<Node>> nodes_;
    // Nodes removed by a Goodbye, freed once their connection has closed.
    std::vector<std::unique_ptr<Node>> retired_;
    std::list<AcceptedSocket> accepted_;
    std::uint16_t hostSessionNumber_ = 0;
    DatagramSender datagramSender_;
    StartupSequence startupSequence_;
    TcpServer server_;
    Timer announceTimer_;
    Timer sweepTimer_;
    bool announceEnabled_;
    std::shared_ptr<Nodes*> alive_;
    mutable std::mutex snapshotMutex_; // guards snapshot_ only
    std::vector<PeerSnapshot> snapshot_;
};

} // namespace vexlinklibrary
