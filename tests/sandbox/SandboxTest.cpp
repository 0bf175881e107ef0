// The network sandbox every socket test stands on: loopback broadcast inside
// a private namespace, and a test LAN of namespaced hosts on one bridge.

#include "CommaDecimalLocale.h"
#include "NetworkSandbox.h"
#include "TestLan.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using QuillonTest::NetworkTest;
using QuillonTest::TestLan;

// A UDP socket closed with its owner.
class UdpSocket
{
public:
    UdpSocket()
        : m_fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        const int on = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    ~UdpSocket() { close(m_fd); }
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    bool bind(const std::string& address, uint16_t port)
    {
        const sockaddr_in to = endpoint(address, port);
        return ::bind(m_fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
    }

    bool sendTo(const std::string& address, uint16_t port, const std::string& payload)
    {
        const sockaddr_in to = endpoint(address, port);
        return sendto(m_fd, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to)
            == static_cast<ssize_t>(payload.size());
    }

    // The next datagram, or "" when none arrives: the datagram is already
    // queued or on its way through a local bridge, so the wait is only a cap.
    std::string receive()
    {
        pollfd ready { m_fd, POLLIN, 0 };
        if (poll(&ready, 1, 5000) != 1)
            return {};
        char buffer[512];
        const ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }

private:
    static sockaddr_in endpoint(const std::string& address, uint16_t port)
    {
        sockaddr_in result {};
        result.sin_family = AF_INET;
        result.sin_port = htons(port);
        inet_pton(AF_INET, address.c_str(), &result.sin_addr);
        return result;
    }

    int m_fd;
};

TEST(NetworkSandbox, GuardRefusesAProcessOutsideTheSandboxNamespace)
{
    ASSERT_TRUE(QuillonTest::insideNetworkSandbox());
    const std::string mark = std::getenv("QUILLON_NETNS");
    ASSERT_EQ(0, setenv("QUILLON_NETNS", "1", 1));
    EXPECT_FALSE(QuillonTest::insideNetworkSandbox());
    ASSERT_EQ(0, unsetenv("QUILLON_NETNS"));
    EXPECT_FALSE(QuillonTest::insideNetworkSandbox());
    // The cases after this one share the process.
    ASSERT_EQ(0, setenv("QUILLON_NETNS", mark.c_str(), 1));
}

TEST_F(NetworkTest, EachCaseOfAProcessGetsAPrivateNetworkOfItsOwn)
{
    // Another private network after this case's own is still inside the
    // sandbox, and a port bound in one is free in the next.
    UdpSocket first;
    ASSERT_TRUE(first.bind("127.0.0.1", 3805));
    ASSERT_NO_THROW(QuillonTest::enterPrivateNetwork());
    EXPECT_TRUE(QuillonTest::insideNetworkSandbox());
    UdpSocket second;
    EXPECT_TRUE(second.bind("127.0.0.1", 3805));
}

TEST_F(NetworkTest, LoopbackBroadcastReachesASocketBoundToAnyAddress)
{
    UdpSocket receiver;
    ASSERT_TRUE(receiver.bind("0.0.0.0", 3804));
    UdpSocket sender;
    ASSERT_TRUE(sender.sendTo("127.255.255.255", 3804, "hello"));
    EXPECT_EQ("hello", receiver.receive());
}

TEST_F(NetworkTest, TestLanCarriesBroadcastsAndUnicastBetweenHosts)
{
    TestLan lan("192.168.1");
    const TestLan::Host& device = lan.addHost();
    const TestLan::Host& other = lan.addHost();
    EXPECT_EQ("192.168.1.11", device.address());
    EXPECT_EQ("192.168.1.12", other.address());

    UdpSocket controller;
    ASSERT_TRUE(controller.bind("0.0.0.0", 3804));
    std::unique_ptr<UdpSocket> deviceSocket;
    std::unique_ptr<UdpSocket> otherSocket;
    device.run([&] { deviceSocket = std::make_unique<UdpSocket>(); });
    other.run([&] {
        otherSocket = std::make_unique<UdpSocket>();
        ASSERT_TRUE(otherSocket->bind("0.0.0.0", 3804));
    });

    ASSERT_TRUE(deviceSocket->sendTo("192.168.1.255", 3804, "disco"));
    EXPECT_EQ("disco", controller.receive());
    EXPECT_EQ("disco", otherSocket->receive());

    ASSERT_TRUE(deviceSocket->sendTo(lan.gatewayAddress(), 3804, "unicast"));
    EXPECT_EQ("unicast", controller.receive());
}

TEST(CommaDecimalLocale, SwitchesBothGlobalLocalesAndRestoresThem)
{
    {
        QUILLON_USE_COMMA_DECIMAL_LOCALE();
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        EXPECT_STREQ("1,5", text);
        std::ostringstream stream;
        stream << 1.5;
        EXPECT_EQ("1,5", stream.str());
    }
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ("1.5", text);
}

} // namespace
