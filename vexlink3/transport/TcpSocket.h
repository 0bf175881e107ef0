#pragma once

#include "transport/Socket.h"

#include <boost/asio/ip/tcp.hpp>

#include <deque>
#include <string>

namespace Vexlink3 {

class TcpSocket : public Socket
{
public:
    explicit TcpSocket(boost::asio::io_context& io);

    // Connects asynchronously to the endpoint.
    bool Open(const NetworkInfo& remote) override;
    void Disconnect(const ErrorInfo* error) override { Close(error); }
    // Writes at once what the system takes when nothing is queued; the rest
    // is queued as a copy, and the io thread writes the queue in order.
    void Send(const std::vector<std::uint8_t>& bytes) override;
    // As Send, but bytes that would leave more than the limit queued are
    // refused: false the first time (the caller cuts the peer off); from then
    // on everything is dropped.
    bool SendWithin(const std::vector<std::uint8_t>& bytes, std::size_t limit);
    // The most bytes the send queue has held.
    std::size_t GetQueuePeak() const;
    bool IsStream() const override { return true; }
    std::string ToString() const override;

    // For a socket filled by an accept (io thread): endpoints, options, first read.
    void Accepted();
    // Reads the two endpoints of an accepted socket.
    void ReadEndpoints();
    // Hands nothing more up and closes after the delivery in progress.
    void SetClosePending() { m_closePending = true; }
    const std::atomic<bool>& GetClosePending() const { return m_closePending; }
    void Close(const ErrorInfo* error);
    boost::asio::ip::tcp::socket& GetStream() { return m_socket; }

private:
    std::shared_ptr<TcpSocket> Self() { return std::static_pointer_cast<TcpSocket>(shared_from_this()); }
    void SetOptions();
    void OnConnect(const boost::system::error_code& error);
    void StartReceive();
    void OnRead(const boost::system::error_code& error, std::size_t size);
    void Deliver();
    std::size_t WriteNow(const std::vector<std::uint8_t>& bytes);
    void FlushSend();
    void OnWrite(const boost::system::error_code& error);

    boost::asio::ip::tcp::socket m_socket;
    std::atomic<bool> m_closed { false };
    std::atomic<bool> m_closePending { false };
    std::vector<char> m_buffer;
    std::string m_pending;
    std::size_t m_offered = 0;
    mutable std::mutex m_sendMutex; // guards the send queue, the flags below and writes from other threads
    std::deque<std::vector<std::uint8_t>> m_sendQueue;
    std::size_t m_queuedBytes = 0;
    std::size_t m_queuePeak = 0;
    bool m_overflowed = false; // a send passed its limit: nothing more is queued
    bool m_writing = false;
    bool m_connected = false; // the descriptor is connected and open
};

} // namespace Vexlink3
