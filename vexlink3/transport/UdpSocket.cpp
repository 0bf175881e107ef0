/*
 * Receives and sends IPv4 datagrams on one port, tied to the interface and subnet of a configured
 * address. StartReceive waits until the socket is readable; OnReadable then takes one datagram,
 * filters it, hands it to the sink and arms the wait again. During that delivery m_sender holds
 * the source address, so an answer can go back to it. Sends run on the caller's thread under
 * m_sendMutex, which Open and the posted close also take, so the descriptor stays the same during
 * a send.
 */
#include "transport/UdpSocket.h"

#include "transport/LinkAddress.h"

#include "wire/Conversions.h"

#include <boost/asio/post.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace Vexlink3 {

namespace {

// These errors concern an earlier datagram that a peer refused, not reception, so the receive loop
// carries on after them.
bool RefusedOrReset(int error)
{
    return error == ECONNREFUSED || error == ECONNRESET;
}

} // namespace

UdpSocket::UdpSocket(boost::asio::io_context& io)
    : Socket(io)
    , m_socket(io)
    , m_buffer(ReceiveBufferSize)
{ }

std::string UdpSocket::ToString() const
{
    return "UdpSocket: " + Socket::ToString();
}

bool UdpSocket::Open(const NetworkInfo& own)
{
    m_remote = own;
    // The host bits are set to ones: address 0x0A000105 with mask 0xFFFFFF00 gives 0x0A0001FF.
    m_subnetBroadcast = own.GetIPAddress() | ~own.GetSubnetMask();
    m_interfaceIndex = InterfaceOf(own.GetIPAddress());
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        boost::system::error_code ignored;
        if (m_socket.is_open())
            m_socket.close(ignored);
        m_socket.open(boost::asio::ip::udp::v4());
        m_socket.set_option(boost::asio::socket_base::reuse_address(true));
        m_socket.set_option(boost::asio::socket_base::broadcast(true));
        const int on = 1;
        // Makes the system attach the arrival interface to each datagram. Without it arrivedOn
        // would stay 0 in OnReadable, and a socket with a chosen interface would drop everything.
        if (setsockopt(m_socket.native_handle(), IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0)
            throw boost::system::system_error(errno, boost::system::system_category(), "IP_PKTINFO");
        m_socket.bind(boost::asio::ip::udp::endpoint(boost::asio::ip::address_v4::any(), own.GetPort()));
        m_socket.non_blocking(true);
        // Cleared last: m_closed starts as true, so when the first Open throws, SendTo keeps
        // dropping its datagrams.
        m_closed = false;
    }
    ResetReported();
    StartReceive();
    return true;
}

void UdpSocket::StartReceive()
{
    SetSender(std::nullopt);
    // Waits for readability only, because asio's own receive calls do not return the control data
    // that names the arrival interface.
    m_socket.async_wait(boost::asio::ip::udp::socket::wait_read,
        [self = Self()](const boost::system::error_code& error) { self->OnReadable(error); });
}

void UdpSocket::OnReadable(const boost::system::error_code& error)
{
    if (m_closed)
        return;
    if (error) {
        if (error == boost::asio::error::connection_refused || error == boost::asio::error::connection_reset) {
            StartReceive();
            return;
        }
        const ErrorInfo info = ErrorInfo::FromError(error);
        Close(&info);
        return;
    }
    sockaddr_in from {};
    iovec data { m_buffer.data(), m_buffer.size() };
    // Aligned for cmsghdr, because the CMSG macros read the headers in place.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
    msghdr message {};
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t size = recvmsg(m_socket.native_handle(), &message, MSG_DONTWAIT);
    if (size < 0) {
        const int code = errno;
        // Readiness is only a hint: the datagram may be gone by now, for example after a bad
        // checksum, so an empty read just waits again.
        if (code == EAGAIN || code == EWOULDBLOCK || code == EINTR || RefusedOrReset(code)) {
            StartReceive();
            return;
        }
        const ErrorInfo info = ErrorInfo::FromError(boost::system::error_code(code, boost::system::system_category()));
        Close(&info);
        return;
    }
    int arrivedOn = 0;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO)
            arrivedOn = reinterpret_cast<const in_pktinfo*>(CMSG_DATA(header))->ipi_ifindex;
    }
    const std::uint32_t sender = ntohl(from.sin_addr.s_addr);
    const std::uint32_t own = m_remote.GetIPAddress();
    const bool ourInterface = m_interfaceIndex == 0 || arrivedOn == m_interfaceIndex;
    // Compares the network bits alone. With own address 0x0A000105 and mask 0xFFFFFF00, sender
    // 0x0A000142 differs by 0x47, which the mask clears, and passes; 0x0A000242 leaves 0x300 and
    // is dropped.
    const bool ourSubnet = ((own ^ sender) & m_remote.GetSubnetMask()) == 0;
    // An empty datagram is nothing to deliver; reception goes on.
    if (size > 0 && ourInterface && ourSubnet) {
        std::lock_guard<std::recursive_mutex> lock(m_receiveMutex);
        SocketSink* sink = GetSink();
        SetSender(sender);
        try {
            // The returned count is ignored: a datagram is offered whole and once, and no
            // remainder is kept for the next.
            if (sink != nullptr)
                sink->OnReceive(this, std::string_view(m_buffer.data(), static_cast<std::size_t>(size)), 0);
        } catch (...) {
            // A malformed datagram must not end discovery.
        }
        // Reached after an exception too, so a later answer is not sent to a stale sender.
        SetSender(std::nullopt);
    }
    // The sink may have closed the socket during the delivery.
    if (!m_closed)
        StartReceive();
}

void UdpSocket::SetSender(std::optional<std::uint32_t> sender)
{
    std::lock_guard<std::mutex> lock(m_senderMutex);
    m_sender = sender;
}

std::optional<std::uint32_t> UdpSocket::GetSender() const
{
    std::lock_guard<std::mutex> lock(m_senderMutex);
    return m_sender;
}

void UdpSocket::Send(const std::vector<std::uint8_t>& bytes)
{
    SendTo(bytes, 0xFFFFFFFFu);
}

void UdpSocket::SendTo(const std::vector<std::uint8_t>& bytes, std::uint32_t address)
{
    if (address == 0)
        address = m_subnetBroadcast;
    std::lock_guard<std::mutex> lock(m_sendMutex);
    if (m_closed || !m_socket.is_open())
        return;
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    to.sin_port = htons(m_remote.GetPort());
    // iovec has no const form; sendmsg only reads the bytes.
    iovec data { const_cast<std::uint8_t*>(bytes.data()), bytes.size() };
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr message {};
    message.msg_name = &to;
    message.msg_namelen = sizeof to;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    if (m_interfaceIndex != 0) {
        // Out of the chosen adapter, from its address, broadcasts included.
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = IPPROTO_IP;
        header->cmsg_type = IP_PKTINFO;
        // CMSG_LEN leaves out the trailing padding that CMSG_SPACE counts in msg_controllen.
        header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info {};
        info.ipi_ifindex = m_interfaceIndex;
        info.ipi_spec_dst.s_addr = htonl(m_remote.GetIPAddress());
        // Copied bytewise because CMSG_DATA is not guaranteed to be aligned for in_pktinfo.
        std::memcpy(CMSG_DATA(header), &info, sizeof info);
    }
    // A failed datagram is dropped: kept, it would later go to another
    // flush's address, and pile up while the network is down.
    (void)sendmsg(m_socket.native_handle(), &message, MSG_DONTWAIT | MSG_NOSIGNAL);
}

void UdpSocket::Close(const ErrorInfo* error)
{
    // Before a first successful Open the flag is still true, so Close does nothing and reports no
    // end.
    if (m_closed.exchange(true))
        return;
    boost::asio::post(m_io, [self = Self()] {
        // Waits for a send in progress on another thread before the descriptor goes away.
        std::lock_guard<std::mutex> lock(self->m_sendMutex);
        boost::system::error_code ignored;
        self->m_socket.close(ignored);
    });
    ReportClosed(error);
}

} // namespace Vexlink3
