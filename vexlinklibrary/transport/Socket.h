#pragma once

#include "codec/ByteBuffer.h"

#include <cstdint>
#include <string>

namespace vexlinklibrary {

class Socket;

// Receives the messages and connection events of one socket.
class SocketEventSink
{
public:
    // bytes hold exactly one encoded message.
    virtual void dataReceived(const ByteBuffer& bytes, Socket& socket) = 0;
    // An outgoing TCP connection is established.
    virtual void socketStarted(Socket& socket) = 0;
    // An outgoing TCP connection attempt failed.
    virtual void socketRejected(Socket& socket) = 0;
    // A TCP connection ended.
    virtual void socketClosed(Socket& socket) = 0;

protected:
    ~SocketEventSink() = default;
};

// The protocol's port, for UDP and TCP.
constexpr unsigned short vexlinkPort = 3804;

// Base of the UDP and TCP sockets: the one attached sink.
class Socket
{
public:
    Socket() = default;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    virtual ~Socket() = default;

    void setSink(SocketEventSink* sink);
    void clearSink(SocketEventSink* sink);
    SocketEventSink* sink() const { return sink_; }

private:
    SocketEventSink* sink_ = nullptr;
};

// Dotted text of an IPv4 address held in host order.
std::string ipv4Text(std::uint32_t address);

} // namespace vexlinklibrary
