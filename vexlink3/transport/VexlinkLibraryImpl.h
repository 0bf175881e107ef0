#pragma once

#include "transport/IVexlinkLibrary.h"
#include "transport/SenderLogLimit.h"
#include "transport/TcpServer.h"
#include "transport/TcpSocket.h"
#include "transport/UdpSocket.h"

#include <boost/asio/executor_work_guard.hpp>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace Vexlink3 {

class VexlinkLibraryImpl : public IVexlinkLibrary, public TcpServerEventSink, public TcpSocketSink
{
public:
    explicit VexlinkLibraryImpl(const RuntimeOptions& options = RuntimeOptions());
    virtual ~VexlinkLibraryImpl();

    Signal<Packet>& GetPacketSignal() override { return m_packetSignal; }
    Signal<ConnectionResult>& GetConnectionSignal() override { return m_connectionSignal; }
    bool Start(const NetworkInfo& endpoint, int transportMask) override;
    void Stop(const std::function<void(ConnectionHandle)>& callback = {}) override;
    void Release() override;
    boost::asio::io_context& GetIoService() override { return m_io; }
    void Send(ConnectionHandle connection, const std::vector<std::uint8_t>& bytes) override;
    void SendDatagram(const std::vector<std::uint8_t>& bytes, std::uint32_t address) override;
    ConnectionHandle Connect(const std::string& address, std::uint16_t port) override;
    void Disconnect(ConnectionHandle connection) override;
    void DisconnectAfterDelivery(ConnectionHandle connection) override;
    NetworkInfo GetNetworkInfo() override;
    std::vector<NetworkInfo> GetConnections() override;
    std::string GetVersion() override { return "03.00.00"; }
    bool IsStreamConnection(ConnectionHandle connection) override;
    const PeerLimits& GetPeerLimits() override { return m_options.limits; }
    void Log(const std::string& text) override;
    void CutOff(ConnectionHandle connection, const std::string& reason) override;
    std::optional<std::uint32_t> GetDatagramSender() override { return m_udp->GetSender(); }

    // The UDP socket's handle: bytes that arrive by UDP carry it.
    ConnectionHandle GetUdpHandle() const { return m_udp->GetHandle(); }
    // Whether the console server is listening (its opening may fail alone).
    bool IsConsoleOpen() const { return m_console.IsListening(); }
    std::uint16_t GetConsolePort() const { return m_console.GetPort(); }
    // The most bytes any connection's send queue has held (diagnostics).
    std::size_t GetSendQueuePeak();

    void OnAccept(std::shared_ptr<TcpSocket> socket, const TcpServer& server) override;
    std::int32_t OnReceive(Socket* socket, std::string_view pending, std::size_t alreadyOffered) override;
    void OnClose(Socket* socket, const ErrorInfo* error) override;
    void OnConnected(Socket* socket) override;
    void OnConnectFailed(Socket* socket, const boost::system::error_code& error) override;

private:
    void RunIoThread();
    void Pause(std::chrono::milliseconds duration);
    std::shared_ptr<TcpSocket> FindSocket(ConnectionHandle connection);
    void Emit(const Socket& socket, bool connected, const ErrorInfo* error, bool withLocal = true);
    void DrainRemovals();
    void CutOff(const std::shared_ptr<TcpSocket>& socket, const std::string& reason);
    // Under the mutex: whether the server may keep one more connection.
    bool HasRoomFor(const TcpServer& server);
    // Whether a line of the kind about the socket's peer may be logged now,
    // by its host; untold then holds how many were not.
    bool AdmitLine(const TcpSocket& socket, const char* kind, std::uint64_t& untold);

    const RuntimeOptions m_options;
    boost::asio::io_context m_io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work;
    Signal<Packet> m_packetSignal;
    Signal<ConnectionResult> m_connectionSignal;
    TcpServer m_main;
    TcpServer m_console;
    std::shared_ptr<UdpSocket> m_udp;

    // Guards the configured endpoint, the mask, the start flags, the
    // connection map and the removal queue. No signal is emitted under it.
    std::recursive_mutex m_mutex;
    std::condition_variable_any m_startCondition;
    NetworkInfo m_endpoint;
    int m_mask = TransportAllMask;
    bool m_started = false;
    bool m_failed = false;
    std::map<ConnectionHandle, std::shared_ptr<TcpSocket>> m_connections;
    // The server each accepted connection came through.
    std::map<ConnectionHandle, const TcpServer*> m_acceptedBy;
    // Servers whose full house has been logged since they last had room.
    std::set<const TcpServer*> m_fullLogged;
    // Peers cut off or refused, so that one reconnecting to be cut off again
    // logs a line an interval, not one a connection.
    SenderLogLimit m_peerLog;
    std::size_t m_removedQueuePeak = 0;
    std::deque<ConnectionHandle> m_removals;
    std::unique_ptr<std::thread> m_thread;

    static constexpr int TransportAllMask = 7;
};

} // namespace Vexlink3
