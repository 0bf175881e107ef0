#pragma once

#include "codec/WriteBuffers.h"
#include "transport/MessageFramer.h"
#include "transport/Socket.h"

#include <boost/asio/io_service.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <memory>

namespace vexlinklibrary {

// One TCP connection to a peer on port 3804: connects out or takes an
// accepted connection, cuts the byte stream into messages by the header's
// length fields and writes queued messages one at a time. Owners hold it
// through a shared pointer; completions keep it alive and do nothing once it
// is stopped or has no sink.
class TcpSocket : public Socket, public std::enable_shared_from_this<TcpSocket>
{
public:
    enum class State
    {
        Stopped,
        WaitForConnect,
        Started,
        DataPending,
    };

    // Limits on what a peer can make us hold.
    static constexpr std::uint32_t maxMessageLength = 16 * 1024 * 1024;
    static constexpr std::size_t maxQueuedBytes = 16 * 1024 * 1024;

    explicit TcpSocket(boost::asio::io_service& ioService, double timeScale = 1.0);
    ~TcpSocket() override;

    // Connects to the peer; the connection leaves from the local address when
    // one is given, so the peer sees the adapter's address.
    void start(const std::string& peerAddress, const std::string& localAddress = std::string());
    // Connects again to the stored peer.
    void connect();
    // For an accepted connection: starts receiving.
    void connectionEstablished();
    // Queues a copy; written once connected.
    void send(ByteBuffer bytes);
    // Closes the connection; a connected socket then reports socketClosed, one
    // still connecting reports socketRejected.
    void stop();
    // Writes out what is queued (waiting at most a second), then stops; what
    // was queued does not survive into a later connection.
    void stopAfterWriting();

    State state() const { return state_; }
    const char* stateName() const;
    std::uint32_t remoteAddress() const;
    boost::asio::ip::tcp::socket& asioSocket() { return socket_; }
    boost::asio::io_service& ioService() { return ioService_; }
    // For the server: the socket waits for its accept.
    void awaitAccept() { state_ = State::WaitForConnect; }

private:
    void open();
    void onConnect(const boost::system::error_code& error, std::uint64_t generation);
    void startReceive();
    void onReceive(const boost::system::error_code& error, std::size_t count, std::uint64_t generation);
    void frame();
    void flush();
    void onWritten(const boost::system::error_code& error, std::uint64_t generation);
    void closeSocket();
    void fail(const std::string& reason);
    void reportClosed();

    boost::asio::io_service& ioService_;
    boost::asio::ip::tcp::socket socket_;
    boost::asio::steady_timer closeDeadline_;
    double timeScale_;
    State state_ = State::Stopped;
    std::string peerAddress_;
    std::string localAddress_;
    std::vector<std::uint8_t> receiveBuffer_;
    MessageFramer framer_;
    WriteBuffers writeQueue_;
    bool writing_ = false;
    bool closing_ = false;
    // Each connection has its own number: completions of an earlier one are ignored.
    std::uint64_t generation_ = 0;
};

} // namespace vexlinklibrary
