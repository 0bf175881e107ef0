#pragma once

#include "message/NetworkInfoRecord.h"
#include "transport/Socket.h"

#include <boost/asio/io_service.hpp>
#include <boost/asio/ip/udp.hpp>

#include <deque>
#include <memory>

namespace vexlinklibrary {

// The host's datagram socket on port 3804. On Linux a socket bound to a
// unicast address gets no broadcasts, so three sockets share the port: one on
// the adapter's address (every send, so broadcasts leave on the adapter, and
// unicast receipt) and receive-only ones on the directed and the limited
// broadcast address that keep only datagrams arriving on the adapter's
// interface. Each datagram must hold exactly one whole message.
class UdpSocket : public Socket
{
public:
    // Datagrams queued while stopped, sent on start; beyond this the oldest go.
    static constexpr std::size_t maxQueued = 256;

    explicit UdpSocket(boost::asio::io_service& ioService);
    ~UdpSocket() override;

    void setNetworkInfo(const NetworkInfoRecord& info) { networkInfo_ = info; }
    const NetworkInfoRecord& networkInfo() const { return networkInfo_; }

    // Opens the sockets on the adapter's address. A failure is traced and
    // leaves the socket stopped.
    void start(const std::string& localAddress);
    void stop();
    bool isStarted() const { return started_; }

    // A limited broadcast (255.255.255.255).
    void send(const ByteBuffer& bytes);
    // Unicast to an address of the own subnet, else a limited broadcast.
    void sendTo(const ByteBuffer& bytes, std::uint32_t address);
    // Unicast to the address as given.
    void sendRaw(const ByteBuffer& bytes, std::uint32_t address);

    // The sender of the datagram being delivered (host order).
    std::uint32_t senderAddress() const { return senderAddress_; }

private:
    struct Receiver;
    struct Outgoing
    {
        ByteBuffer bytes;
        std::uint32_t address;
    };

    void queue(const ByteBuffer& bytes, std::uint32_t address);
    void flushQueue();
    void transmit(const Outgoing& datagram);
    void waitForDatagram(Receiver& receiver);
    void receiveAll(Receiver& receiver);
    void deliver(const std::uint8_t* data, std::size_t size, std::uint32_t sender);

    boost::asio::io_service& ioService_;
    std::vector<std::unique_ptr<Receiver>> receivers_;
    NetworkInfoRecord networkInfo_;
    std::uint32_t localAddress_ = 0;
    unsigned interfaceIndex_ = 0;
    bool started_ = false;
    std::deque<Outgoing> queue_;
    std::uint32_t senderAddress_ = 0;
    std::vector<std::uint8_t> receiveBuffer_;
    std::shared_ptr<UdpSocket*> alive_;
};

} // namespace vexlinklibrary
