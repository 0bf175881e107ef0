#pragma once

#include "NetworkSandbox.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace QuillonTest {

// A fuzz entry point opens sockets: it runs only inside scripts/netns-run,
// in a private network of its own. Call it before starting any thread.
inline void EnterFuzzSandbox()
{
    const ::testing::AssertionResult inside = insideNetworkSandbox();
    if (!inside) {
        std::fprintf(stderr, "%s\n", inside.message());
        std::abort();
    }
    enterPrivateNetwork();
}

inline sockaddr_in FuzzEndpoint(const char* address, std::uint16_t port)
{
    sockaddr_in endpoint {};
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(port);
    inet_pton(AF_INET, address, &endpoint.sin_addr);
    return endpoint;
}

// A plain socket of the harness's own, closed with it. Every use checks that
// the descriptor still names the socket it was opened for: a library that
// closes a descriptor twice may close ours, and the number then comes back
// for a socket of the library's.
class FuzzSocket
{
public:
    explicit FuzzSocket(int fd = -1)
        : m_fd(fd)
        , m_inode(Inode(fd))
    { }
    FuzzSocket(const FuzzSocket&) = delete;
    FuzzSocket& operator=(const FuzzSocket&) = delete;
    FuzzSocket(FuzzSocket&& other) noexcept
        : m_fd(other.m_fd)
        , m_inode(other.m_inode)
    {
        other.m_fd = -1;
    }
    FuzzSocket& operator=(FuzzSocket&& other) noexcept
    {
        if (this != &other) {
            Close();
            m_fd = other.m_fd;
            m_inode = other.m_inode;
            other.m_fd = -1;
        }
        return *this;
    }
    ~FuzzSocket() { Close(); }

    static FuzzSocket Tcp(const char* from, const char* to, std::uint16_t port)
    {
        FuzzSocket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        // The harness ends each connection first, so each leaves its port in
        // TIME_WAIT for a minute, and bind() picks only a port no such
        // connection holds: a fast run used them all up ("bind: Address
        // already in use"). Picked by connect(), the port of a connection
        // that ended a second ago serves again (loopback's TIME_WAIT reuse).
        const int on = 1;
        setsockopt(socket.m_fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
        socket.Bind(from, 0);
        const sockaddr_in peer = FuzzEndpoint(to, port);
        if (::connect(socket.m_fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0)
            socket.Close();
        return socket;
    }
    static FuzzSocket Udp(const char* address, std::uint16_t port)
    {
        FuzzSocket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        const int on = 1;
        setsockopt(socket.m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        socket.Bind(address, port);
        return socket;
    }
    static FuzzSocket Listen(const char* address, std::uint16_t port)
    {
        FuzzSocket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        socket.Bind(address, port);
        ::listen(socket.m_fd, 64);
        return socket;
    }

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }

    void Write(const std::string& bytes)
    {
        CheckOwn();
        std::size_t at = 0;
        while (m_fd >= 0 && at < bytes.size()) {
            // Never blocks for long: a peer that stops reading only costs the rest.
            if (!Ready(POLLOUT, 1000))
                return;
            const ssize_t sent = ::send(m_fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent <= 0)
                return;
            at += static_cast<std::size_t>(sent);
        }
    }
    void SendTo(const std::string& bytes, const char* address, std::uint16_t port)
    {
        CheckOwn();
        const sockaddr_in peer = FuzzEndpoint(address, port);
        ::sendto(m_fd, bytes.data(), bytes.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
    }
    // Reads and drops whatever is waiting.
    void Drain()
    {
        CheckOwn();
        char buffer[65536];
        while (m_fd >= 0 && ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) { }
    }
    // Sends our end of the stream, then reads until the peer closes (true) or
    // stays silent for the time given (false).
    bool FinishAndWaitForClose(int silenceMs)
    {
        if (m_fd < 0)
            return true;
        CheckOwn();
        ::shutdown(m_fd, SHUT_WR);
        char buffer[65536];
        for (;;) {
            if (!Ready(POLLIN, silenceMs))
                return false;
            if (::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0)
                return true;
        }
    }
    // An accepted connection, or a closed socket when none comes in time.
    FuzzSocket Accept(int waitMs)
    {
        CheckOwn();
        if (!Ready(POLLIN, waitMs))
            return FuzzSocket();
        return FuzzSocket(::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC));
    }
    void Close()
    {
        if (m_fd >= 0) {
            CheckOwn();
            ::close(m_fd);
        }
        m_fd = -1;
    }

private:
    static ino_t Inode(int fd)
    {
        struct stat status
        {
        };
        return fd >= 0 && ::fstat(fd, &status) == 0 ? status.st_ino : 0;
    }
    void CheckOwn() const
    {
        if (m_fd >= 0 && Inode(m_fd) != m_inode) {
            std::fprintf(stderr, "descriptor %d of the harness was closed by someone else\n", m_fd);
            std::abort();
        }
    }

    void Bind(const char* address, std::uint16_t port)
    {
        const int on = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        const sockaddr_in local = FuzzEndpoint(address, port);
        if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
            std::perror("bind");
            std::abort();
        }
    }
    bool Ready(short events, int waitMs)
    {
        pollfd entry { m_fd, events, 0 };
        return ::poll(&entry, 1, waitMs) > 0;
    }

    int m_fd;
    ino_t m_inode;
};

} // namespace QuillonTest
