/*
 * Carries messages over one TCP connection, made by start or accepted and then begun by
 * connectionEstablished. Received bytes pass through framer_ and reach the sink as whole messages;
 * send queues messages, and flush writes them block by block, each finished write starting the
 * next. Handlers hold shared_from_this, so a shared_ptr must own the socket. They also carry the
 * generation_ they began under: a new connection or a failure raises it, and a late completion of
 * the earlier one is then ignored.
 */
#include "transport/TcpSocket.h"

#include "codec/Debug.h"
#include "codec/Exception.h"
#include "message/MessageHeader.h"

#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/write.hpp>

#include <chrono>

namespace vexlinklibrary {

using boost::asio::ip::tcp;

namespace {
// Runs a completion's work; nothing may leave the io service's run.
template <typename F> void guarded(const char* where, F&& work)
{
    try {
        work();
    } catch (const NetworkException& e) {
        debugTrace(std::string(where) + ": " + e.message() + "\n");
    } catch (const std::exception& e) {
        debugTrace(std::string(where) + ": " + e.what() + "\n");
    }
}
} // namespace

TcpSocket::TcpSocket(boost::asio::io_service& ioService, double timeScale)
    : ioService_(ioService)
    , socket_(ioService)
    , closeDeadline_(ioService)
    , timeScale_(timeScale)
    , receiveBuffer_(65535)
    , framer_(maxMessageLength)
{ }

TcpSocket::~TcpSocket() = default;

const char* TcpSocket::stateName() const
{
    switch (state_) {
    case State::Stopped:
        return "Stopped";
    case State::WaitForConnect:
        return "WaitForConnect";
    case State::Started:
        return "Started";
    case State::DataPending:
        return "DataPending";
    }
    return "";
}

void TcpSocket::start(const std::string& peerAddress, const std::string& localAddress)
{
    peerAddress_ = peerAddress;
    localAddress_ = localAddress;
    connect();
}

void TcpSocket::connect()
{
    if (state_ != State::Stopped)
        return;
    // Set before open: if open throws, fail sees WaitForConnect and reports socketRejected rather
    // than socketClosed.
    state_ = State::WaitForConnect;
    try {
        open();
    } catch (const std::exception& e) {
        fail(std::string("connect: ") + e.what());
    }
}

void TcpSocket::open()
{
    // Raised before the old socket is closed, so that its aborted handlers count as stale; half a
    // message left from the old stream must not precede the new one.
    ++generation_;
    framer_.clear();
    framer_.resetMode();
    closing_ = false;
    if (socket_.is_open())
        closeSocket();
    socket_.open(tcp::v4());
    socket_.set_option(tcp::socket::reuse_address(true));
    socket_.set_option(boost::asio::socket_base::keep_alive(true));
    socket_.set_option(tcp::no_delay(true));
    if (!localAddress_.empty())
        socket_.bind(tcp::endpoint(boost::asio::ip::make_address_v4(localAddress_), 0));
    const tcp::endpoint peer(boost::asio::ip::make_address_v4(peerAddress_), vexlinkPort);
    auto self = shared_from_this();
    const std::uint64_t generation = generation_;
    socket_.async_connect(peer, [self, generation](const boost::system::error_code& error) {
        guarded("onConnect", [&] { self->onConnect(error, generation); });
    });
}

void TcpSocket::onConnect(const boost::system::error_code& error, std::uint64_t generation)
{
    if (generation != generation_)
        return;
    // stop does not raise generation_, so an attempt stopped while connecting also ends here and
    // is reported as rejected.
    if (error || state_ != State::WaitForConnect) {
        state_ = State::Stopped;
        closeSocket();
        if (sink() != nullptr)
            sink()->socketRejected(*this);
        return;
    }
    state_ = State::Started;
    startReceive();
    // Messages sent while the connection was being made have waited in writeQueue_; they go out
    // before the sink hears of the start.
    flush();
    if (sink() != nullptr)
        sink()->socketStarted(*this);
}

void TcpSocket::connectionEstablished()
{
    if (state_ != State::WaitForConnect && state_ != State::Stopped)
        return;
    ++generation_;
    framer_.clear();
    framer_.resetMode();
    // An accepted connection learns its peer here; traces name it.
    if (peerAddress_.empty()) {
        boost::system::error_code error;
        const auto peer = socket_.remote_endpoint(error);
        if (!error)
            peerAddress_ = peer.address().to_string();
    }
    state_ = State::Started;
    startReceive();
    flush();
}

void TcpSocket::startReceive()
{
    auto self = shared_from_this();
    const std::uint64_t generation = generation_;
    socket_.async_read_some(boost::asio::buffer(receiveBuffer_),
        [self, generation](const boost::system::error_code& error, std::size_t count) {
            guarded("TcpSocket::onReceive", [&] { self->onReceive(error, count, generation); });
        });
}

void TcpSocket::onReceive(const boost::system::error_code& error, std::size_t count, std::uint64_t generation)
{
    if (generation != generation_)
        return;
    // A read aborted by stop comes here too, its generation unchanged: the sink hears socketClosed
    // after stop has returned, unless a new connection has begun by then.
    if (error) {
        debugTrace("TcpSocket::onReceive(): " + error.message() + "\n");
        state_ = State::Stopped;
        closeSocket();
        reportClosed();
        return;
    }
    if (state_ != State::Started && state_ != State::DataPending)
        return;
    framer_.append(receiveBuffer_.data(), count);
    // The bytes are already copied, so the buffer is free for the next read. It must be started
    // before frame, where the sink may stop or restart this socket: the pending read is then
    // aborted and reports the close, or is stale.
    startReceive();
    frame();
}

void TcpSocket::frame()
{
    const std::uint64_t generation = generation_;
    std::string refusal;
    bool stopped = false;
    const bool fine = framer_.deliverAll(
        [this, generation, &stopped](const ByteBuffer& message) {
            if (sink() == nullptr)
                return true;
            try {
                sink()->dataReceived(message, *this);
            } catch (const NetworkException& e) {
                fail("message refused: " + e.message());
                // fail has already told the sink. deliverAll returns true when delivery is
                // stopped, so the connection is not failed a second time below.
                stopped = true;
                return false;
            }
            // The sink may have stopped or restarted this socket.
            stopped = generation != generation_;
            return !stopped;
        },
        refusal);
    if (!fine)
        return fail(refusal);
    // The state is tested again because the sink may have stopped the socket during delivery;
    // DataPending would make it look connected.
    if (!stopped && framer_.sawIncomplete() && state_ == State::Started)
        state_ = State::DataPending;
}

void TcpSocket::send(ByteBuffer bytes)
{
    if (writeQueue_.queuedBytes() + bytes.size() > maxQueuedBytes) {
        debugTrace("TCP write queue full: message dropped\n");
        return;
    }
    // Queued in whatever state the socket is; without a connection flush does nothing and the
    // message waits for the next one.
    writeQueue_.push(std::move(bytes));
    flush();
}

void TcpSocket::flush()
{
    if (writing_ || (state_ != State::Started && state_ != State::DataPending))
        return;
    writeQueue_.removeCompleted();
    // One write at a time, of what is queued copied into one block (up to
    // 64 KiB, at least one message): fewer, larger writes.
    auto batch = std::make_shared<std::vector<std::shared_ptr<PendingWrite>>>();
    auto block = std::make_shared<ByteBuffer>();
    for (const auto& entry : writeQueue_.nextBatch(4096)) {
        const std::size_t left = entry->bytes.size() - entry->bytesWritten;
        // With entries of 40000 and 30000 bytes the second waits, as 70000 exceeds 65536; a first
        // entry of 100000 bytes goes alone.
        if (!batch->empty() && block->size() + left > 65536)
            break;
        entry->sending = true;
        batch->push_back(entry);
        block->append(entry->bytes.data() + entry->bytesWritten, left);
    }
    // The queue has drained; if stopAfterWriting asked for it, this is where the connection
    // closes.
    if (batch->empty()) {
        if (closing_)
            stop();
        return;
    }
    writing_ = true;
    auto self = shared_from_this();
    const std::uint64_t generation = generation_;
    boost::asio::async_write(socket_, boost::asio::buffer(block->data(), block->size()),
        [self, batch, block, generation](const boost::system::error_code& error, std::size_t count) {
            // Deals the written bytes out in queue order: 120 bytes over entries of 100 and 50
            // give the first 100 and the second 20 with connection_aborted. It comes before the
            // generation check, so the entries are settled even when the connection has been
            // replaced.
            for (const auto& entry : *batch) {
                const std::size_t left = entry->bytes.size() - entry->bytesWritten;
                const std::size_t written = std::min(left, count);
                entry->onWritten(written == left ? error : boost::asio::error::connection_aborted, written);
                count -= written;
            }
            guarded("TcpSocket::onWritten", [&] { self->onWritten(error, generation); });
        });
}

void TcpSocket::onWritten(const boost::system::error_code& error, std::uint64_t generation)
{
    // A stale completion must not clear writing_, which may now stand for a write on the new
    // connection.
    if (generation != generation_)
        return;
    writing_ = false;
    if (error) {
        if (state_ == State::Stopped)
            return; // closed on purpose; the read side reports it
        // Part of the message may be on the stream: the connection is unusable.
        fail("write failed: " + error.message());
        return;
    }
    flush();
}

void TcpSocket::stop()
{
    closeDeadline_.cancel();
    // Cleared before closeSocket, which would otherwise empty the queue: after a plain stop,
    // messages not yet begun stay for the next connection. stopAfterWriting empties it itself.
    closing_ = false;
    writing_ = false;
    if (state_ == State::Stopped)
        return;
    state_ = State::Stopped;
    closeSocket();
}

void TcpSocket::stopAfterWriting()
{
    writeQueue_.removeCompleted();
    if ((state_ != State::Started && state_ != State::DataPending) || (!writing_ && !writeQueue_.nextToSend())) {
        stop();
        writeQueue_.clear();
        return;
    }
    closing_ = true;
    auto self = shared_from_this();
    const std::uint64_t generation = generation_;
    // One second at scale 1, so a peer that stops reading cannot hold the connection open. The
    // handler checks again because cancel cannot recall a wait that has already expired.
    closeDeadline_.expires_after(std::chrono::microseconds(static_cast<std::int64_t>(1e6 * timeScale_)));
    closeDeadline_.async_wait([self, generation](const boost::system::error_code& error) {
        if (!error && generation == self->generation_ && self->closing_) {
            self->stop();
            self->writeQueue_.clear();
        }
    });
}

void TcpSocket::closeSocket()
{
    if (!socket_.is_open()) {
        debugTrace("socket already closed\n");
        return;
    }
    boost::system::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    writing_ = false;
    // Entries under way when the socket closed are not resent.
    writeQueue_.removeCompleted();
    // The connection was lost while stopAfterWriting was draining it; the remaining messages must
    // not go out on a later one.
    if (closing_)
        writeQueue_.clear();
}

void TcpSocket::fail(const std::string& reason)
{
    debugTrace("TCP connection to " + peerAddress_ + " closed: " + reason + "\n");
    // Read before state_ is overwritten, as it picks the event. Raising generation_ before closing
    // keeps the aborted read from reporting the same end twice, and the sink is called last
    // because it may start the socket again at once.
    const bool wasConnecting = state_ == State::WaitForConnect;
    state_ = State::Stopped;
    ++generation_;
    closeSocket();
    writeQueue_.clear();
    if (sink() == nullptr)
        return;
    if (wasConnecting)
        sink()->socketRejected(*this);
    else
        sink()->socketClosed(*this);
}

void TcpSocket::reportClosed()
{
    if (sink() != nullptr)
        sink()->socketClosed(*this);
    else
        debugTrace("socketClosed(): _sink invalid!\n");
}

std::uint32_t TcpSocket::remoteAddress() const
{
    // Gives 0 when the socket has no peer, otherwise the address in host order, as ipv4Text takes
    // it.
    boost::system::error_code error;
    const auto endpoint = socket_.remote_endpoint(error);
    return error ? 0 : endpoint.address().to_v4().to_uint();
}

} // namespace vexlinklibrary
