#pragma once

#include "dispatch/ErrorInfo.h"
#include "transport/ConnectionHandle.h"
#include "transport/NetworkInfo.h"

#include <boost/asio/io_context.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace Vexlink3 {

class Socket;
class TcpServer;
class TcpSocket;

class SocketSink
{
public:
    // Bytes wait on the socket (a view valid during the call); returns how
    // many leading bytes were consumed. alreadyOffered leading bytes were
    // offered before and left.
    virtual std::int32_t OnReceive(Socket* socket, std::string_view pending, std::size_t alreadyOffered) = 0;
    // The socket ended; called at most once per socket.
    virtual void OnClose(Socket* socket, const ErrorInfo* error) = 0;

protected:
    ~SocketSink() = default;
};

class TcpSocketSink : public SocketSink
{
public:
    virtual void OnConnected(Socket* socket) = 0;
    virtual void OnConnectFailed(Socket* socket, const boost::system::error_code& error) = 0;

protected:
    ~TcpSocketSink() = default;
};

class TcpServerEventSink
{
public:
    // The sink takes the socket the server accepted.
    virtual void OnAccept(std::shared_ptr<TcpSocket> socket, const TcpServer& server) = 0;

protected:
    ~TcpServerEventSink() = default;
};

// A socket on the runtime's io service. Every operation on the system socket
// runs on the io thread, but for a stream write the system takes at once
// under the send lock; other threads only queue work for it. Completions
// hold a reference, so none runs against a deleted socket.
class Socket : public std::enable_shared_from_this<Socket>
{
public:
    explicit Socket(boost::asio::io_context& io);
    virtual ~Socket() = default;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    virtual bool Open(const NetworkInfo& endpoint) = 0;
    virtual void Disconnect(const ErrorInfo* error) = 0;
    virtual void Send(const std::vector<std::uint8_t>& bytes) = 0;
    virtual bool IsStream() const = 0;
    virtual std::string ToString() const;

    ConnectionHandle GetHandle() const { return m_handle; }
    void SetSink(SocketSink* sink) { m_sink = sink; }
    const NetworkInfo& GetRemote() const { return m_remote; }
    const NetworkInfo& GetLocal() const { return m_local; }

protected:
    // The largest datagram; a stream reads up to as much at once.
    static constexpr std::size_t ReceiveBufferSize = 65535;

    // Tells the sink once that the socket ended.
    void ReportClosed(const ErrorInfo* error);
    void ResetReported() { m_reported = false; }
    SocketSink* GetSink() const { return m_sink; }

    boost::asio::io_context& m_io;
    NetworkInfo m_remote;
    NetworkInfo m_local;
    // Held while bytes are delivered upward.
    std::recursive_mutex m_receiveMutex;

private:
    const ConnectionHandle m_handle = ConnectionHandle::Next();
    std::atomic<SocketSink*> m_sink { nullptr };
    std::atomic<bool> m_reported { false };
};

} // namespace Vexlink3
