#pragma once

#include "transport/TcpSocket.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <condition_variable>

namespace Vexlink3 {

// Accepts connections and hands each new socket to its event sink.
class TcpServer
{
public:
    explicit TcpServer(boost::asio::io_context& io);
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // On the io thread; throws when the address cannot be bound or listened on.
    void Listen(TcpServerEventSink* sink, std::uint32_t address, std::uint16_t port);
    // Not on the io thread: closes the acceptor and waits for the pending
    // accept to end; returns at once when none is pending.
    void Stop(TcpServerEventSink* sink);
    bool IsListening() const;
    std::uint16_t GetPort() const;

private:
    void StartAccept();
    void OnAccept(const std::shared_ptr<TcpSocket>& socket, const boost::system::error_code& error);

    boost::asio::io_context& m_io;
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::steady_timer m_retry;
    mutable std::mutex m_mutex; // guards the fields below
    std::condition_variable m_idle;
    TcpServerEventSink* m_sink = nullptr;
    bool m_closing = false;
    bool m_acceptPending = false;
    std::uint16_t m_port = 0;
};

} // namespace Vexlink3
