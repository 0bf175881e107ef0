/*
 * Tests a stream that buffers reads and writes over a socket. A scripted socket shows how the
 * buffers split and join data and how failures surface, and a real socket pair confirms the same
 * path through the kernel. The second constructor argument sizes the read buffer and the third the
 * write buffer.
 */
#include "values/Exceptions.h"
#include "values/VexSocketStream.h"

#include "NetworkSandbox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <sys/socket.h>
#include <unistd.h>

using namespace TQ2;

namespace {

// Hands out scripted receives and records every send.
class FakeSocket : public VexSocket
{
public:
    // Hands out at most one chunk per call, and 0 once the script is used up, like a closed peer.
    // Keep chunks within the stream's read buffer: bytes beyond capacity go away with the popped
    // chunk.
    unsigned receive(void* buffer, unsigned capacity) override
    {
        ++receives;
        if (failReceive)
            throw SocketException("receive failed");
        if (incoming.empty())
            return 0;
        std::string chunk = incoming.front();
        incoming.pop_front();
        const unsigned n = std::min<unsigned>(capacity, static_cast<unsigned>(chunk.size()));
        std::memcpy(buffer, chunk.data(), n);
        return n;
    }
    void send(const void* buffer, unsigned length) override
    {
        if (failSend)
            throw SocketException("send failed");
        sent.emplace_back(static_cast<const char*>(buffer), length);
    }

    std::deque<std::string> incoming;
    std::vector<std::string> sent;
    int receives = 0;
    bool failReceive = false;
    bool failSend = false;
};

// A connected AF_UNIX socket of a socketpair.
class PairSocket : public VexSocket
{
public:
    // Takes over the descriptor and closes it on destruction.
    explicit PairSocket(int fd)
        : m_fd(fd)
    { }
    ~PairSocket() override { ::close(m_fd); }
    unsigned receive(void* buffer, unsigned capacity) override
    {
        const ssize_t n = ::recv(m_fd, buffer, capacity, 0);
        if (n < 0)
            throw SocketException(std::strerror(errno));
        return static_cast<unsigned>(n);
    }
    void send(const void* buffer, unsigned length) override
    {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the test program. A partial send counts as a failure.
        if (::send(m_fd, buffer, length, MSG_NOSIGNAL) != static_cast<ssize_t>(length))
            throw SocketException(std::strerror(errno));
    }

private:
    int m_fd;
};

class SocketStreamTest : public QuillonTest::NetworkTest
{
};

} // namespace

TEST_F(SocketStreamTest, WritesGoOutInFullBuffers)
{
    FakeSocket socket;
    VexSocketStream stream(socket, 4, 4);
    stream.write("0123456789", 10);
    EXPECT_EQ(socket.sent, (std::vector<std::string> { "0123", "4567" }));
    stream.flush();
    EXPECT_EQ(socket.sent.back(), "89");
    // Nothing is pending any more, so this flush must not produce an empty send.
    stream.flush();
    EXPECT_EQ(socket.sent.size(), 3u);
    EXPECT_EQ(stream.bytesWritten(), 0u);
}

TEST_F(SocketStreamTest, ReadsAcrossReceives)
{
    FakeSocket socket;
    // The lengths are given because a plain literal would end at its first zero byte. The number
    // needs two bytes from each chunk, and the fifth byte is kept for the next read, so two
    // receives suffice.
    socket.incoming = { std::string("\0\0", 2), std::string("\0\x2A\x01", 3) };
    VexSocketStream stream(socket, 16, 16);
    EXPECT_EQ(stream.readULong(), 42u);
    EXPECT_EQ(stream.readUByte(), 1);
    EXPECT_EQ(socket.receives, 2);
}

TEST_F(SocketStreamTest, FailuresBecomeStreamErrors)
{
    FakeSocket closed;
    VexSocketStream closedStream(closed, 8, 8);
    try {
        closedStream.readUByte();
        ADD_FAILURE() << "read from a closed peer";
    } catch (const VexStreamReadException& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
    EXPECT_EQ(closed.receives, 1);

    FakeSocket broken;
    broken.failReceive = true;
    broken.failSend = true;
    // With a write buffer of one byte, a single writeUByte already triggers the send that fails.
    VexSocketStream brokenStream(broken, 8, 1);
    EXPECT_THROW(brokenStream.readUByte(), VexStreamReadException);
    try {
        brokenStream.writeUByte(1);
        ADD_FAILURE() << "send failure hidden";
    } catch (const VexStreamWriteException& e) {
        EXPECT_STREQ(e.what(), "Stream write error");
    }
}

TEST_F(SocketStreamTest, OverASocketPair)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    PairSocket a(fds[0]);
    {
        PairSocket b(fds[1]);
        VexSocketStream writer(a, 8, 3);
        VexSocketStream reader(b, 5, 8);
        writer.writeString("hello over a pair");
        writer.writeULong64(0x0102030405060708ull);
        // Without it the tail could stay in the write buffer, and the reader, on this same thread,
        // would block waiting for it.
        writer.flush();
        VexString text;
        reader.readString(text);
        EXPECT_EQ(text, "hello over a pair");
        EXPECT_EQ(reader.readULong64(), 0x0102030405060708ull);
    }
    // The other end was closed with the inner scope, so recv returns 0 and the read fails.
    VexSocketStream orphan(a, 8, 8);
    EXPECT_THROW(orphan.readUByte(), VexStreamReadException);
}
