/*
 * Runs one listening TCP socket and passes each accepted connection to a single event sink. Listen
 * opens the acceptor and starts a loop: StartAccept arms one asynchronous accept, and OnAccept
 * hands the socket over and arms the next. The sink pointer doubles as the listening state, set
 * once the port is bound and cleared at the end of Stop. Stop waits for the pending accept's
 * handler, so another thread has to be running the io context meanwhile.
 */
#include "transport/TcpServer.h"

#include <boost/asio/post.hpp>

namespace Vexlink3 {

TcpServer::TcpServer(boost::asio::io_context& io)
    : m_io(io)
    , m_acceptor(io)
    , m_retry(io)
{ }

void TcpServer::Listen(TcpServerEventSink* sink, std::uint32_t address, std::uint16_t port)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_sink != nullptr)
            return;
    }
    boost::system::error_code ignored;
    if (m_acceptor.is_open())
        m_acceptor.close(ignored);
    m_acceptor.open(boost::asio::ip::tcp::v4());
    m_acceptor.set_option(boost::asio::socket_base::reuse_address(true));
    m_acceptor.set_option(boost::asio::socket_base::keep_alive(true), ignored);
    m_acceptor.set_option(boost::asio::ip::tcp::no_delay(true), ignored);
    try {
        m_acceptor.bind(boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4(address), port));
        m_acceptor.listen(boost::asio::socket_base::max_listen_connections);
    } catch (...) {
        m_acceptor.close(ignored);
        throw;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sink = sink;
        m_closing = false;
        // Read back from the socket, so a requested port of 0 yields the port the system picked.
        m_port = m_acceptor.local_endpoint().port();
    }
    StartAccept();
}

void TcpServer::StartAccept()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The retry timer or a finished accept can still lead here after Stop has begun.
    if (m_closing || m_sink == nullptr || !m_acceptor.is_open())
        return;
    auto socket = std::make_shared<TcpSocket>(m_io);
    m_acceptPending = true;
    m_acceptor.async_accept(
        socket->GetStream(), [this, socket](const boost::system::error_code& error) { OnAccept(socket, error); });
}

void TcpServer::OnAccept(const std::shared_ptr<TcpSocket>& socket, const boost::system::error_code& error)
{
    TcpServerEventSink* sink = nullptr;
    bool closing = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_acceptPending = false;
        sink = m_sink;
        closing = m_closing;
    }
    m_idle.notify_all();
    if (closing || sink == nullptr) {
        socket->Close(nullptr);
        return;
    }
    if (!error) {
        // Called without the lock: the mutex is not recursive, and the sink may call GetPort on
        // this server.
        sink->OnAccept(socket, *this);
        StartAccept();
    } else if (error == boost::asio::error::no_descriptors || error == boost::asio::error::no_buffer_space
        || error == boost::asio::error::no_memory) {
        // Out of descriptors: try again a little later instead of spinning.
        m_retry.expires_after(std::chrono::milliseconds(100));
        m_retry.async_wait([this](const boost::system::error_code& result) {
            if (!result)
                StartAccept();
        });
    } else if (error != boost::asio::error::operation_aborted) {
        // A closed acceptor reports operation_aborted, which ends the loop; other errors arm the
        // next accept at once.
        StartAccept();
    }
}

void TcpServer::Stop(TcpServerEventSink* sink)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_sink == nullptr || m_sink != sink)
            return;
        m_closing = true;
    }
    // Posted because the acceptor and timer are in use on the io thread. The close completes a
    // pending accept with operation_aborted, which ends the wait below.
    boost::asio::post(m_io, [this] {
        boost::system::error_code ignored;
        m_acceptor.close(ignored);
        m_retry.cancel();
    });
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_acceptPending; });
    m_sink = nullptr;
}

bool TcpServer::IsListening() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sink != nullptr;
}

std::uint16_t TcpServer::GetPort() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_port;
}

} // namespace Vexlink3
