#pragma once

#include "message/NetworkInfoRecord.h"
#include "message/VexlinkAddress.h"
#include "nodes/NodeSessionState.h"
#include "nodes/NodesEventSink.h"
#include "nodes/NodesOptions.h"
#include "transport/TcpSocket.h"
#include "transport/Timer.h"
#include "values/TypedRecord.h"
#include "values/ValueGroupsCollectionImpl.h"

#include <functional>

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

    // Called whenever what the node publishes (device, peer session number,
    // peer network information) changes.
    void setChangeHook(std::function<void()> hook) { changed_ = std::move(hook); }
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

    // Requests to the peer (routes: session; session, else a datagram to the
    // peer or to the directed broadcast address; datagram only).
    void sendGetNetworkInfoInformation();
    void sendLocate(const VexlinkAddress& destination, std::uint16_t value);
    void sendSetAddress(std::uint16_t newDevice, const NetworkInfoRecord& networkInfo);
    // Refused (traced, nothing sent) when a text does not give four parts.
    void sendSetAddress(std::uint16_t newDevice, const std::string& ipText, const std::string& maskText,
        const std::string& gatewayText);
    void sendSetAddressDhcp(std::uint16_t newDevice);
    void sendGetVDList();
    // Parallel lists are taken pairwise up to the shorter one.
    void sendGetVDListInformation(const VexlinkAddress& destination, const std::vector<std::uint8_t>& virtualDevices,
        const std::vector<std::uint16_t>& classIds);
    void sendDescribeVD(const VexlinkAddress& destination);
    void sendGetObjectList(const VexlinkAddress& destination);
    void sendGetObjectListInformation(const VexlinkAddress& destination, const std::vector<std::uint32_t>& objectIds,
        const std::vector<std::uint16_t>& classIds);
    void sendGetSVList(const VexlinkAddress& destination);
    void sendGetSVListInformation(const VexlinkAddress& destination, const std::vector<std::uint16_t>& svIds,
        const std::vector<std::uint16_t>& classIds);
    void sendGetAttributes();
    void sendGetBasicAttributes(const VexlinkAddress& destination);

    void sendMultiSVGet(const VexlinkAddress& destination, const std::vector<std::uint16_t>& svIds);
    void sendMultiSVGet(const VexlinkAddress& destination, std::uint16_t svId);
    template <typename Value>
    void sendMultiSVGetInformation(
        const VexlinkAddress& source, std::uint16_t svId, std::uint8_t type, const Value& value);
    void sendMultiSVGetInformation(const VexlinkAddress& source, const BaseValueGroups& values);
    void sendMultiSVGetValueStringInformation(
        const VexlinkAddress& source, const std::vector<std::uint16_t>& svIds, const std::vector<STRING>& texts);
    void sendMultiSVGetPercentInformation(const VexlinkAddress& source, const std::vector<std::uint16_t>& svIds,
        const std::vector<std::uint16_t>& values);
    // Value forms: std::int32_t (codes 0-5), std::int64_t (10, 11), double (6, 7),
    // STRING (9), BLOCK (8, 12). Another code sends an empty list (the BLOCK
    // form sends nothing).
    template <typename Value>
    void sendMultiSVSet(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t svId,
        std::uint8_t type, const Value& value);
    void sendMultiSVSet(const VexlinkAddress& source, const VexlinkAddress& destination, const BaseValueGroups& values);
    template <typename Value>
    void sendMultiSVSetDatagram(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t svId,
        std::uint8_t type, const Value& value);
    void sendMultiSVSetPercent(
        const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t svId, std::uint16_t value);
    void sendMultiSVSetPercentDatagram(
        const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t svId, std::uint16_t value);
    void sendMultiObjectSVSetInformation(const VexlinkAddress& source, const VexlinkAddress& destination,
        const ValueGroupsCollectionImpl<std::uint32_t, BaseValueGroups>& collection);

    void sendSVSubscribeAll(
        const VexlinkAddress& source, const VexlinkAddress& destination, bool optionBit, bool typeBit);
    void sendSVUnSubscribeAll(const VexlinkAddress& source, const VexlinkAddress& destination);
    void sendMultiSVSubscribe(const VexlinkAddress& source, const VexlinkAddress& destination,
        const std::vector<std::uint16_t>& svIds, std::uint16_t parameter);
    void sendMultiSVSubscribePercent(const VexlinkAddress& source, const VexlinkAddress& destination,
        const std::vector<std::uint16_t>& svIds, std::uint16_t parameter);
    void sendMultiSVUnSubscribe(
        const VexlinkAddress& source, const VexlinkAddress& destination, const std::vector<std::uint16_t>& svIds);
    void sendMultiSVSubscribeString(
        const VexlinkAddress& source, const VexlinkAddress& destination, const std::vector<std::uint16_t>& svIds);

    template <typename Value> void addAttribute(std::uint16_t attributeId, std::uint8_t type, const Value& value);
    void sendGetAttributesInformation(const VexlinkAddress& source, const VexlinkAddress& destination);
    void sendGetAttributesInformation(
        const VexlinkAddress& source, const VexlinkAddress& destination, const BaseValueGroups& attributes);
    void sendSetAttributes(const VexlinkAddress& source, const VexlinkAddress& destination);
    void sendMultiSVSetAttributes(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t svId);
    void sendMultiSVGetAttributes(const VexlinkAddress& destination, const std::vector<std::uint16_t>& svIds);
    void sendMultiSVGetAttributes(const VexlinkAddress& destination, std::uint16_t svId);
    void sendMultiSVGetAttributesInformation(const VexlinkAddress& source, const VexlinkAddress& destination,
        const ValueGroupsCollectionImpl<std::uint16_t, BaseValueGroups>& collection);
    const BaseValueGroups& pendingAttributes() const { return pendingAttributes_; }

    void sendStore(std::uint16_t number, std::uint8_t action);
    void sendRecall(std::uint16_t number, std::uint8_t action);
    void sendSetVenueTable(const class VenueTable& venueTable);
    void sendGetVenueTable();
    void sendGetVenueTableInformation(const class VenueTable& venueTable);
    void sendSubscribeEventLog(std::uint32_t value);
    void sendUnSubscribeEventLog(std::uint32_t value);
    void sendRequestEventLog();
    void sendRequestEventLogInformation(const ValueGroupsImpl<class EventLogInfo, std::uint16_t>& records);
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
    // Through the session when connected, else as a datagram to the address
    // (0: the directed broadcast address).
    void sendSessionOrDatagram(VexlinkMessage& message, std::uint32_t address);
    // Outside the session: no connection flag, the peer's session number when known.
    void sendUnguaranteed(VexlinkMessage& message);

    Node(boost::asio::io_service& ioService, const std::shared_ptr<TcpSocket>& socket, DatagramSender& datagramSender,
        const VexlinkAddress& ownAddress, const NetworkInfoRecord& networkInfo, const BLOCK& serialNumber,
        const NodesOptions& options);
    void adoptSocket(const std::shared_ptr<TcpSocket>& socket);
    void notifyChanged()
    {
        if (changed_)
            changed_();
    }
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
    bool keepAliveFloorTraced_ = false;
    bool timersRunning_ = false;
    bool connected_ = false;
    bool outgoing_ = false;
    BaseValueGroups pendingAttributes_;
    std::function<void()> changed_;
};

} // namespace vexlinklibrary
