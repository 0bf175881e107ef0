/*
 * Carries one TCP connection, opened by Open or filled by an accept, and runs its reads and writes
 * through handlers on the io context. Received bytes gather in m_pending until the sink consumes
 * them. Sent bytes go straight to the system when nothing is being written, and otherwise through
 * m_sendQueue, one buffer at a time. The handlers hold a shared pointer to the socket, so it
 * outlives its pending operations and has to be owned by a shared_ptr. Close takes effect once,
 * posts the actual close and reports the end.
 */
#include "transport/TcpSocket.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <sys/socket.h>

namespace Vexlink3 {

namespace {

// Gives host byte order, so loopback is 0x7F000001; an endpoint that is not IPv4 gives 0.
std::uint32_t Address(const boost::asio::ip::tcp::endpoint& endpoint)
{
    return endpoint.address().is_v4() ? endpoint.address().to_v4().to_uint() : 0;
}
} // namespace

TcpSocket::TcpSocket(boost::asio::io_context& io)
    : Socket(io)
    , m_socket(io)
    , m_buffer(ReceiveBufferSize)
{ }

std::string TcpSocket::ToString() const
{
    return "TcpSocket:\n" + Socket::ToString();
}

void TcpSocket::SetOptions()
{
    boost::system::error_code ignored;
    m_socket.set_option(boost::asio::socket_base::reuse_address(true), ignored);
    m_socket.set_option(boost::asio::socket_base::keep_alive(true), ignored);
    m_socket.set_option(boost::asio::ip::tcp::no_delay(true), ignored);
}

// The result says only that the attempt was queued; a failure to open or connect reaches the sink
// later through OnConnectFailed.
bool TcpSocket::Open(const NetworkInfo& remote)
{
    m_remote = remote;
    boost::asio::post(m_io, [self = Self()] {
        if (self->m_closed)
            return;
        boost::system::error_code error;
        if (!self->m_socket.is_open())
            self->m_socket.open(boost::asio::ip::tcp::v4(), error);
        if (error) {
            self->OnConnect(error);
            return;
        }
        self->SetOptions();
        const boost::asio::ip::tcp::endpoint endpoint(
            boost::asio::ip::address_v4(self->m_remote.GetIPAddress()), self->m_remote.GetPort());
        self->m_socket.async_connect(
            endpoint, [self](const boost::system::error_code& result) { self->OnConnect(result); });
    });
    return true;
}

void TcpSocket::OnConnect(const boost::system::error_code& error)
{
    if (m_closed)
        return;
    auto* sink = static_cast<TcpSocketSink*>(GetSink());
    if (error) {
        if (sink != nullptr)
            sink->OnConnectFailed(this, error);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        // Set before the sink hears of the connection, so a Send from OnConnected can already
        // write directly.
        m_connected = true;
    }
    if (sink != nullptr)
        sink->OnConnected(this);
    StartReceive();
}

void TcpSocket::ReadEndpoints()
{
    boost::system::error_code error;
    const auto remote = m_socket.remote_endpoint(error);
    if (!error)
        m_remote = NetworkInfo(Address(remote), remote.port());
    const auto local = m_socket.local_endpoint(error);
    if (!error)
        m_local = NetworkInfo(Address(local), local.port());
}

void TcpSocket::Accepted()
{
    ReadEndpoints();
    SetOptions();
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        m_connected = true;
    }
    StartReceive();
}

void TcpSocket::StartReceive()
{
    // Only one read may be outstanding, because each fills the same m_buffer; OnRead copies the
    // bytes out before it arms the next.
    m_socket.async_read_some(boost::asio::buffer(m_buffer),
        [self = Self()](const boost::system::error_code& error, std::size_t size) { self->OnRead(error, size); });
}

void TcpSocket::OnRead(const boost::system::error_code& error, std::size_t size)
{
    if (m_closed || m_closePending)
        return;
    if (error) {
        // The peer's orderly close arrives here too.
        const ErrorInfo info = ErrorInfo::FromError(error);
        Close(&info);
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_receiveMutex);
        m_pending.append(m_buffer.data(), size);
    }
    StartReceive();
    Deliver();
    // The sink may have asked for the end during the delivery. Closing cancels the read armed
    // above, whose handler then returns early.
    if (m_closePending)
        Disconnect(nullptr);
}

// Offers the pending bytes until the sink takes none. With 10 bytes pending, a sink that returns 4
// is called again with 6; if it then returns 0, m_offered becomes 6. When 5 more bytes arrive it
// sees 11, the first 6 marked as already offered, and need not scan those again.
void TcpSocket::Deliver()
{
    std::unique_lock<std::recursive_mutex> lock(m_receiveMutex);
    SocketSink* sink = GetSink();
    if (sink == nullptr)
        return;
    try {
        while (!m_pending.empty() && !m_closePending && !m_closed) {
            const std::int32_t consumed = sink->OnReceive(this, m_pending, m_offered);
            if (consumed <= 0) {
                m_offered = m_pending.size();
                break;
            }
            // A sink that claims more than it was given just empties the buffer.
            m_pending.erase(0, std::min<std::size_t>(static_cast<std::size_t>(consumed), m_pending.size()));
            m_offered = 0;
        }
    } catch (...) {
        // A peer's bytes that break the framing end this connection only.
        const ErrorInfo info = ErrorInfo::FromException(std::current_exception());
        Close(&info);
    }
}

void TcpSocket::Send(const std::vector<std::uint8_t>& bytes)
{
    SendWithin(bytes, std::numeric_limits<std::size_t>::max());
}

bool TcpSocket::SendWithin(const std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    std::lock_guard<std::mutex> lock(m_sendMutex);
    // True here means that the caller has nothing to do, not that the bytes were sent.
    if (m_closed || m_overflowed)
        return true;
    std::size_t written = 0;
    // A direct write while the queue is being written would overtake the bytes waiting there.
    if (!m_writing && m_connected) {
        written = WriteNow(bytes);
        if (written == bytes.size())
            return true;
    }
    const std::size_t rest = bytes.size() - written;
    // With a limit of 1000 and 800 bytes queued, 200 more still fit but 300 are refused. A refusal
    // can also follow a partial direct write: of 1500 bytes the system takes 400, and the
    // remaining 1100 exceed the limit. The peer then holds a truncated message, so the connection
    // cannot carry on.
    if (m_queuedBytes + rest > limit) {
        // A peer that does not read would otherwise hold any amount here.
        m_overflowed = true;
        return false;
    }
    m_sendQueue.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(written), bytes.end());
    m_queuedBytes += rest;
    m_queuePeak = std::max(m_queuePeak, m_queuedBytes);
    // The write chain already running picks the new entry up when it reaches it.
    if (m_writing)
        return true;
    m_writing = true;
    boost::asio::post(m_io, [self = Self()] { self->FlushSend(); });
    return true;
}

std::size_t TcpSocket::GetQueuePeak() const
{
    std::lock_guard<std::mutex> lock(m_sendMutex);
    return m_queuePeak;
}

std::size_t TcpSocket::WriteNow(const std::vector<std::uint8_t>& bytes)
{
    // Under the send lock with nothing queued: the system takes the bytes in
    // order without a wake-up of the io thread, which matters for each reply
    // a caller waits on. What it refuses (a full buffer, an error) goes
    // through the queue, whose write reports errors as before.
    const int descriptor = m_socket.native_handle();
    std::size_t written = 0;
    while (written < bytes.size()) {
        // MSG_DONTWAIT keeps the caller from blocking with the send lock held, and MSG_NOSIGNAL
        // turns a broken connection into an error instead of a SIGPIPE.
        const ssize_t result
            = ::send(descriptor, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (result > 0)
            written += static_cast<std::size_t>(result);
        else if (result < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    return written;
}

void TcpSocket::FlushSend()
{
    std::lock_guard<std::mutex> lock(m_sendMutex);
    // Bytes queued before a close still go out: the close is posted after
    // this flush, and an answer sent before "Goodbye" reaches the peer.
    if (m_sendQueue.empty() || !m_socket.is_open()) {
        m_writing = false;
        return;
    }
    // The head stays in the queue (a deque keeps it in place) until written.
    boost::asio::async_write(m_socket, boost::asio::buffer(m_sendQueue.front()),
        [self = Self()](const boost::system::error_code& error, std::size_t) { self->OnWrite(error); });
}

void TcpSocket::OnWrite(const boost::system::error_code& error)
{
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        if (!error) {
            // The whole head counts as queued until its write completes, so bytes of it already
            // sent still weigh against the limit.
            m_queuedBytes -= m_sendQueue.front().size();
            m_sendQueue.pop_front();
            if (!m_sendQueue.empty() && m_socket.is_open()) {
                boost::asio::async_write(m_socket, boost::asio::buffer(m_sendQueue.front()),
                    [self = Self()](const boost::system::error_code& result, std::size_t) { self->OnWrite(result); });
                return;
            }
        }
        m_writing = false;
    }
    // An aborted write comes from our own close, which reports the end itself. Close is called
    // outside the send lock, which is not recursive, so code reached through ReportClosed can take
    // it.
    if (error && error != boost::asio::error::operation_aborted) {
        // A partly written buffer cannot be written again: the connection ends.
        const ErrorInfo info = ErrorInfo::FromError(error);
        Close(&info);
    }
}

void TcpSocket::Close(const ErrorInfo* error)
{
    // The first caller alone goes on, so the end is reported once and with that caller's error.
    if (m_closed.exchange(true))
        return;
    boost::asio::post(m_io, [self = Self()] {
        std::lock_guard<std::mutex> lock(self->m_sendMutex);
        // Cleared under the send lock before the close, so WriteNow on another thread cannot use a
        // descriptor number that the system may have given out again.
        self->m_connected = false;
        boost::system::error_code ignored;
        self->m_socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
        // The queue stays: a write in progress still refers to its head.
        self->m_socket.close(ignored);
    });
    // Runs on the calling thread, possibly before the posted close has happened.
    ReportClosed(error);
}

} // namespace Vexlink3
