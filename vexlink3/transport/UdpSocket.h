#pragma once

#include "transport/Socket.h"

#include <boost/asio/ip/udp.hpp>

#include <optional>

namespace Vexlink3 {

// The discovery socket. It binds 0.0.0.0 at the configured port (a socket
// bound to one unicast address receives no broadcasts on Linux), keeps only
// datagrams that arrive on the configured address's interface from its
// subnet, and sends every datagram out of that interface with that source
// address.
class UdpSocket : public Socket
{
public:
    explicit UdpSocket(boost::asio::io_context& io);

    // Binds and arms the first receive (io thread); throws when binding fails.
    bool Open(const NetworkInfo& own) override;
    void Disconnect(const ErrorInfo* error) override { Close(error); }
    // A datagram to the limited broadcast address.
    void Send(const std::vector<std::uint8_t>& bytes) override;
    bool IsStream() const override { return false; }
    std::string ToString() const override;

    // All ones: limited broadcast; 0: the subnet's broadcast; else that
    // address; always at the configured port. A datagram that cannot be sent
    // is dropped.
    void SendTo(const std::vector<std::uint8_t>& bytes, std::uint32_t address);
    // The sender of the datagram being delivered, if any.
    std::optional<std::uint32_t> GetSender() const;
    void Close(const ErrorInfo* error);

private:
    std::shared_ptr<UdpSocket> Self() { return std::static_pointer_cast<UdpSocket>(shared_from_this()); }
    void StartReceive();
    void OnReadable(const boost::system::error_code& error);
    void SetSender(std::optional<std::uint32_t> sender);

    boost::asio::ip::udp::socket m_socket;
    std::atomic<bool> m_closed { true };
    std::vector<char> m_buffer;
    std::uint32_t m_subnetBroadcast = 0xFFFFFFFFu;
    int m_interfaceIndex = 0; // 0: any interface
    mutable std::mutex m_senderMutex; // guards the sender only
    std::optional<std::uint32_t> m_sender;
    std::mutex m_sendMutex; // guards the sends and the system socket's end
};

} // namespace Vexlink3
