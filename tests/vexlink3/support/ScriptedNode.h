/*
 * Plays the far end of a line-based TCP connection, so that a client can be tested without a real
 * device. One thread runs the io context, and each handler queues the next step: Accept starts a
 * Read and accepts again, and Read records a line, answers it and reads on. The counters are
 * atomics and the line list is guarded by a mutex, because the test's thread reads them while the
 * io thread writes.
 */
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <atomic>
#include <condition_variable>
#include <istream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Vexlink3Test {

// A node on loopback for a client to connect to: answers every request line
// with the same line in reply form, and closes a connection after a given
// number of lines (0: never). Runs on a thread of its own.
class ScriptedNode
{
public:
    // The acceptor binds and listens here, before the thread exists, so a client may connect as
    // soon as the constructor returns. A bind failure throws.
    ScriptedNode(std::uint16_t port, int closeAfter = 0)
        : m_acceptor(m_io, boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), port))
        , m_closeAfter(closeAfter)
    {
        // Queued before run(), which returns at once when there is no work.
        Accept();
        m_thread = std::thread([this] { m_io.run(); });
    }
    ~ScriptedNode()
    {
        // Without stop() the pending accept would keep run() going and the join would never end.
        m_io.stop();
        m_thread.join();
    }

    int Lines() const { return m_lines.load(); }
    // Waits until the node has received at least that many lines.
    void WaitForLines(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return static_cast<int>(m_received.size()) >= count; });
    }
    int Accepted() const { return m_accepted.load(); }
    std::vector<std::string> Received() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }

private:
    // The handler that is pending holds the shared pointer; when none does, the session and its
    // socket go.
    struct Session
    {
        explicit Session(boost::asio::io_context& io)
            : socket(io)
        { }
        boost::asio::ip::tcp::socket socket;
        // Keeps bytes that arrived after a newline for the next Read.
        boost::asio::streambuf buffer;
        int lines = 0;
    };

    void Accept()
    {
        auto session = std::make_shared<Session>(m_io);
        m_acceptor.async_accept(session->socket, [this, session](const boost::system::error_code& error) {
            if (error)
                return;
            ++m_accepted;
            Read(session);
            Accept();
        });
    }

    void Read(const std::shared_ptr<Session>& session)
    {
        boost::asio::async_read_until(session->socket, session->buffer, '\n',
            [this, session](const boost::system::error_code& error, std::size_t) {
                if (error)
                    return;
                std::istream stream(&session->buffer);
                std::string line;
                // Takes one line out of the buffer and drops its newline.
                std::getline(stream, line);
                ++m_lines;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_received.push_back(line);
                }
                m_changed.notify_all();
                // With closeAfter 3, lines one and two are answered and the third closes the
                // connection unanswered.
                if (m_closeAfter != 0 && ++session->lines >= m_closeAfter) {
                    session->socket.close();
                    return;
                }
                // Shared with the handler, as the bytes must outlive the asynchronous write. The
                // line Get gives @Get.
                auto reply = std::make_shared<std::string>("@" + line + "\n");
                boost::asio::async_write(session->socket, boost::asio::buffer(*reply),
                    [this, session, reply](const boost::system::error_code& writeError, std::size_t) {
                        if (!writeError)
                            Read(session);
                    });
            });
    }

    boost::asio::io_context m_io;
    boost::asio::ip::tcp::acceptor m_acceptor;
    int m_closeAfter;
    std::atomic<int> m_lines { 0 };
    std::atomic<int> m_accepted { 0 };
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_received;
    std::thread m_thread;
};

} // namespace Vexlink3Test
