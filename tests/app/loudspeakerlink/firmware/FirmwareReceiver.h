/*
 * Plays the receiving end of a firmware transfer over a real loopback socket. The constructor
 * listens and starts a thread, which accepts one connection at a time, reads the size and the
 * blocks, and answers each block when a permit is available. The test's thread hands out permits
 * and reads or awaits what has arrived; both sides share that state under one mutex and one
 * condition variable. Permits and the block list carry over from one connection to the next, while
 * the image starts afresh. The destructor wakes the thread and joins it.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace QuillonAppTest {

// A loudspeaker's firmware receiver on one loopback address: takes the size,
// then each block, and answers it once the test has allowed that many
// answers. Serves one connection after another on its own thread.
class FirmwareReceiver
{
public:
    // Port 0 takes a free one.
    FirmwareReceiver(const std::string& address, std::uint16_t port, std::string answer = "OK")
        : m_answer(std::move(answer))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in local {};
        local.sin_family = AF_INET;
        local.sin_port = htons(port);
        ::inet_pton(AF_INET, address.c_str(), &local.sin_addr);
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || ::listen(m_listener, 8) != 0)
            throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port));
        // With port 0 the system has picked the port in bind, so the number is read back from the
        // socket.
        socklen_t length = sizeof local;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&local), &length);
        m_port = ntohs(local.sin_port);
        // Started last, when the socket is listening and the port is known.
        m_thread = std::thread([this] { Serve(); });
    }

    ~FirmwareReceiver()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
            // The wait in Receive looks only at the permits, so they are raised to let it wake; it
            // then sees m_stopping and returns without answering.
            m_permits = std::numeric_limits<long>::max() / 2;
        }
        m_changed.notify_all();
        ::shutdown(m_listener, SHUT_RDWR);
        // Shutting the current connection down ends a recv the thread may be blocked in, so that
        // the join can return.
        const int peer = m_peer.exchange(-1);
        if (peer >= 0)
            ::shutdown(peer, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }

    std::uint16_t Port() const { return m_port; }

    // Lets n more blocks be answered; AllowAll answers every block at once.
    void Allow(long n)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_permits += n;
        }
        m_changed.notify_all();
    }
    // A quarter of the range leaves room for the addition in Allow: from zero, up to four such
    // calls do not overflow.
    void AllowAll() { Allow(std::numeric_limits<long>::max() / 4); }

    int Connections() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_connections;
    }
    std::vector<std::size_t> Blocks() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_blocks;
    }
    std::uint32_t AnnouncedSize() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_size;
    }
    std::string Image() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_image;
    }

    // Waits (bounded) until the receiver has seen that many connections, or
    // that many blocks in all.
    bool WaitForConnections(int count)
    {
        return WaitUntil([&] { return m_connections >= count; });
    }
    bool WaitForBlocks(std::size_t count)
    {
        return WaitUntil([&] { return m_blocks.size() >= count; });
    }

private:
    // Returns false when 60 seconds pass first. The predicate runs with the mutex held, so it must
    // read the fields directly; a getter such as Blocks would lock the mutex a second time.
    template <typename Predicate> bool WaitUntil(Predicate done)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), done);
    }

    // TCP may deliver a block in pieces, so this reads on until length bytes are there. False
    // means the connection ended or failed before that.
    bool ReadExactly(int peer, char* data, std::size_t length)
    {
        std::size_t got = 0;
        while (got < length) {
            const ssize_t n = ::recv(peer, data + got, length - got, 0);
            if (n <= 0)
                return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }

    void Serve()
    {
        for (;;) {
            const int peer = ::accept(m_listener, nullptr, nullptr);
            if (peer < 0)
                return;
            const int on = 1;
            ::setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            // Made known before anything is read, so the destructor can reach a connection that is
            // being served.
            m_peer = peer;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_connections;
                // Only the image is cleared, so it holds the latest connection's bytes while
                // m_blocks grows over all connections.
                m_image.clear();
            }
            m_changed.notify_all();
            Receive(peer);
            if (m_peer.exchange(-1) >= 0)
                ::close(peer);
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping)
                return;
        }
    }

    void Receive(int peer)
    {
        unsigned char size[4];
        if (!ReadExactly(peer, reinterpret_cast<char*>(size), 4))
            return;
        // The lowest byte comes first: 58 02 00 00 in hex gives 88 + 2 * 256 = 600. The top byte
        // is widened to unsigned before the shift, which would otherwise reach the sign bit of an
        // int.
        const std::uint32_t total = size[0] | size[1] << 8 | size[2] << 16 | static_cast<std::uint32_t>(size[3]) << 24;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_size = total;
        }
        std::uint32_t received = 0;
        std::vector<char> block(256);
        while (received < total) {
            // A total of 600 is read as 256, 256 and 88.
            const std::size_t length = std::min<std::uint32_t>(256, total - received);
            if (!ReadExactly(peer, block.data(), length))
                return;
            received += static_cast<std::uint32_t>(length);
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // Recorded before the wait for a permit, so WaitForBlocks can see a block that is
                // still unanswered. After Allow(2), for example, a third block is listed but its
                // answer is held back.
                m_blocks.push_back(length);
                m_image.append(block.data(), length);
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return m_permits > 0; });
                --m_permits;
                if (m_stopping)
                    return;
            }
            // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a signal
            // that would end the test program.
            if (::send(peer, m_answer.data(), m_answer.size(), MSG_NOSIGNAL) < 0)
                return;
        }
        // The loudspeaker ends the session once it has the image; the sender
        // closes first, so wait for that.
        char rest;
        while (::recv(peer, &rest, 1, 0) > 0) { }
    }

    const std::string m_answer;
    int m_listener = -1;
    // The connection being served, or -1 for none. Atomic because the thread and the destructor
    // both change it without holding the mutex.
    std::atomic<int> m_peer { -1 };
    std::uint16_t m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    // Answers still allowed; each answered block uses one, and they may be granted before the
    // block arrives.
    long m_permits = 0;
    int m_connections = 0;
    std::uint32_t m_size = 0;
    std::vector<std::size_t> m_blocks;
    std::string m_image;
};

} // namespace QuillonAppTest
