/*
 * Sends and receives raw UDP datagrams, and tells for each one received who sent it, which address
 * it was sent to and on which interface it came in. The constructor sets the options and binds;
 * Receive then reads the payload together with the kernel's packet information, from which
 * destination and interface are filled.
 */
#pragma once

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace Vexlink3Test {

// A plain UDP endpoint on port 3804 that reports where each datagram went.
class UdpProbe
{
public:
    struct Datagram
    {
        std::string bytes;
        std::string destination;
        std::string sender;
        std::string interfaceName;
    };

    // The options precede bind because address reuse counts at bind time, letting the probe share
    // the port with another socket that also set it.
    explicit UdpProbe(const char* bindAddress = "0.0.0.0", std::uint16_t port = 3804)
    {
        m_fd = socket(AF_INET, SOCK_DGRAM, 0);
        const int on = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        // Makes the kernel attach the destination and interface that Receive looks for.
        setsockopt(m_fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
        timeval limit { 5, 0 }; // bounds a missing datagram's wait
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        inet_pton(AF_INET, bindAddress, &address.sin_addr);
        if (bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error(std::string("bind: ") + std::strerror(errno));
    }
    ~UdpProbe() { close(m_fd); }

    // The target port is 3804 even when the probe itself is bound to another.
    void SendTo(const std::string& address, const std::string& bytes)
    {
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_port = htons(3804);
        inet_pton(AF_INET, address.c_str(), &to.sin_addr);
        sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }

    // The next datagram, or nothing within the limit.
    std::optional<Datagram> Receive()
    {
        // A datagram above 2048 bytes is cut to that size.
        char buffer[2048];
        char control[256];
        sockaddr_in from {};
        iovec data { buffer, sizeof buffer };
        msghdr message {};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t size = recvmsg(m_fd, &message, 0);
        // A timeout after five seconds and a receive error both end here; an empty datagram has
        // size 0 and is returned.
        if (size < 0)
            return std::nullopt;
        Datagram datagram;
        datagram.bytes.assign(buffer, static_cast<std::size_t>(size));
        char text[INET_ADDRSTRLEN];
        datagram.sender = inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
                in_pktinfo info;
                // Copied out, since control data need not be aligned for the struct.
                std::memcpy(&info, CMSG_DATA(header), sizeof info);
                datagram.destination = inet_ntop(AF_INET, &info.ipi_addr, text, sizeof text);
                // Stays an empty string if the index has no name.
                char name[IF_NAMESIZE] = {};
                if_indextoname(static_cast<unsigned>(info.ipi_ifindex), name);
                datagram.interfaceName = name;
            }
        }
        return datagram;
    }

private:
    int m_fd = -1;
};

} // namespace Vexlink3Test
