/*
 * A blocking TCP client for tests: it connects on construction, then writes bytes and reads lines
 * on the calling thread, so its io_context is never run. Failing to connect, write or read a line
 * throws.
 */
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <istream>
#include <string>

namespace Vexlink3Test {

// A peer speaking plain TCP to a runtime on loopback.
class Peer
{
public:
    explicit Peer(std::uint16_t port)
        : m_socket(m_io)
    {
        m_socket.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), port));
    }
    void Write(const std::string& bytes) { boost::asio::write(m_socket, boost::asio::buffer(bytes)); }
    std::string ReadLine()
    {
        // This may take in more than one line, and the rest stays in m_buffer: if "a\nb\n" arrives
        // at once, this call returns "a" and the next returns "b" without reading the socket.
        boost::asio::read_until(m_socket, m_buffer, '\n');
        std::istream stream(&m_buffer);
        std::string line;
        std::getline(stream, line);
        return line;
    }
    // True when the runtime has closed the connection (after any bytes it sent).
    bool WaitForClose()
    {
        boost::system::error_code error;
        char byte;
        // Reads and drops bytes until a read fails, so it blocks while the runtime keeps the
        // connection open.
        while (!error)
            m_socket.read_some(boost::asio::buffer(&byte, 1), error);
        return error == boost::asio::error::eof || error == boost::asio::error::connection_reset;
    }
    void Close() { m_socket.close(); }
    boost::asio::ip::tcp::socket& socket() { return m_socket; }

private:
    boost::asio::io_context m_io;
    boost::asio::ip::tcp::socket m_socket;
    boost::asio::streambuf m_buffer;
};

} // namespace Vexlink3Test
