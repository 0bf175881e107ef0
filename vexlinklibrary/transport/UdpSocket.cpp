/*
 * Sends and receives datagrams through a small set of sockets that start opens together and stop
 * closes together. Outgoing datagrams pass through one bounded queue, which is emptied at once
 * while started and otherwise kept for the next start. Incoming ones are drained from a socket
 * when it becomes readable, filtered by interface and sender, checked for length and handed to the
 * sink. The network info must be set before start, which derives the directed broadcast address
 * from it.
 */
#include "transport/UdpSocket.h"

#include "codec/Debug.h"
#include "codec/Exception.h"
#include "message/MessageHeader.h"

#include <boost/asio/ip/address_v4.hpp>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace vexlinklibrary {

using boost::asio::ip::udp;

// One bound socket with its filter setting. It is held by pointer in the list, so its address
// stays fixed while a pending wait refers to it.
struct UdpSocket::Receiver
{
    explicit Receiver(boost::asio::io_service& io)
        : socket(io)
    { }
    udp::socket socket;
    // Broadcast receivers keep only datagrams of the adapter's interface.
    bool filterInterface = false;
};

namespace {
const std::uint32_t limitedBroadcast = 0xFFFFFFFF;

// Finds the index of the interface that carries the given IPv4 address in host order. Returns 0
// when the list cannot be read or no interface matches, and receiveAll then skips the interface
// filter.
unsigned interfaceIndexOf(std::uint32_t address)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return 0;
    unsigned index = 0;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (ntohl(in->sin_addr.s_addr) == address) {
            index = if_nametoindex(entry->ifa_name);
            break;
        }
    }
    freeifaddrs(list);
    return index;
}
} // namespace

// The buffer is as large as the 16-bit UDP length field can express, so no IPv4 datagram is cut
// short. All receivers share it.
UdpSocket::UdpSocket(boost::asio::io_service& ioService)
    : ioService_(ioService)
    , receiveBuffer_(65535)
    , alive_(std::make_shared<UdpSocket*>(this))
{ }

UdpSocket::~UdpSocket()
{
    // Done before stop, so that the waits aborted by closing the sockets no longer reach this
    // object.
    alive_.reset();
    stop();
}

void UdpSocket::start(const std::string& localAddress)
{
    if (started_)
        return;
    try {
        localAddress_ = boost::asio::ip::make_address_v4(localAddress).to_uint();
        interfaceIndex_ = interfaceIndexOf(localAddress_);
        // Setting all host bits gives the directed broadcast: 0x0A000005 with mask 0xFFFFFF00
        // becomes 0x0A0000FF. It gets a socket only when it differs from the two addresses already
        // listed.
        const std::uint32_t directed = networkInfo_.ipAddress() | ~networkInfo_.subnetMask();
        std::vector<std::uint32_t> binds { localAddress_, limitedBroadcast };
        if (directed != limitedBroadcast && directed != localAddress_)
            binds.push_back(directed);
        for (std::uint32_t address : binds) {
            auto receiver = std::make_unique<Receiver>(ioService_);
            receiver->socket.open(udp::v4());
            receiver->socket.set_option(udp::socket::reuse_address(true));
            receiver->socket.set_option(boost::asio::socket_base::broadcast(true));
            const int on = 1;
            // Asks the kernel to attach the arrival interface to each datagram; receiveAll reads
            // it from the control data.
            setsockopt(receiver->socket.native_handle(), IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
            receiver->socket.non_blocking(true);
            receiver->socket.bind(udp::endpoint(boost::asio::ip::address_v4(address), vexlinkPort));
            receiver->filterInterface = address != localAddress_;
            // The adapter's address is first in the list of binds, so its socket becomes the front
            // one, which transmit uses for sending.
            receivers_.push_back(std::move(receiver));
        }
    } catch (const std::exception& e) {
        debugTrace(std::string("UDP socket failed to open: ") + e.what() + "\n");
        // Drops the sockets opened before the failure. The queue is left alone, so a later start
        // can still send it.
        receivers_.clear();
        return;
    }
    // Must be set before the next two steps: the wait completions and flushQueue both do nothing
    // while it is false.
    started_ = true;
    for (auto& receiver : receivers_)
        waitForDatagram(*receiver);
    flushQueue();
}

// Datagrams still queued are kept, and those passed in afterwards join them until the next start.
void UdpSocket::stop()
{
    if (!started_)
        return;
    started_ = false;
    for (auto& receiver : receivers_) {
        boost::system::error_code ignored;
        receiver->socket.close(ignored);
    }
    receivers_.clear();
}

void UdpSocket::send(const ByteBuffer& bytes)
{
    queue(bytes, limitedBroadcast);
}

void UdpSocket::sendTo(const ByteBuffer& bytes, std::uint32_t address)
{
    const std::uint32_t mask = networkInfo_.subnetMask();
    // With own address 0x0A000005 and mask 0xFFFFFF00, 0x0A000063 is sent directly, while
    // 0x0A000163 lies in another subnet and goes out as a limited broadcast.
    const bool sameSubnet = (address & mask) == (networkInfo_.ipAddress() & mask);
    queue(bytes, sameSubnet ? address : limitedBroadcast);
}

void UdpSocket::sendRaw(const ByteBuffer& bytes, std::uint32_t address)
{
    queue(bytes, address);
}

void UdpSocket::queue(const ByteBuffer& bytes, std::uint32_t address)
{
    // Makes room before adding, so the queue never holds more than maxQueued entries.
    if (queue_.size() >= maxQueued) {
        debugTrace("UDP send queue full: oldest datagram dropped\n");
        queue_.pop_front();
    }
    queue_.push_back({ bytes, address });
    if (started_)
        flushQueue();
}

void UdpSocket::flushQueue()
{
    while (started_ && !queue_.empty()) {
        const Outgoing datagram = std::move(queue_.front());
        // Removed before sending, so a datagram that fails is not tried again.
        queue_.pop_front();
        transmit(datagram);
    }
}

void UdpSocket::transmit(const Outgoing& datagram)
{
    // Every send leaves through the adapter-bound socket; a failing datagram
    // is dropped on its own and the others still go.
    boost::system::error_code error;
    receivers_.front()->socket.send_to(boost::asio::buffer(datagram.bytes.data(), datagram.bytes.size()),
        udp::endpoint(boost::asio::ip::address_v4(datagram.address), vexlinkPort), 0, error);
    if (error)
        debugTrace("UDP datagram to " + ipv4Text(datagram.address) + " dropped: " + error.message() + "\n");
}

void UdpSocket::waitForDatagram(Receiver& receiver)
{
    std::weak_ptr<UdpSocket*> alive = alive_;
    Receiver* target = &receiver;
    // Waits only for readability and reads nothing itself; receiveAll then fetches the data with
    // recvmsg, which also yields the control data.
    receiver.socket.async_wait(udp::socket::wait_read, [alive, target](const boost::system::error_code& error) {
        const auto self = alive.lock();
        if (!self || error == boost::asio::error::operation_aborted || !(*self)->started_)
            return; // closed by stop or destruction
        try {
            (*self)->receiveAll(*target);
        } catch (const std::exception& e) {
            debugTrace(std::string("UDP receive: ") + e.what() + "\n");
        } catch (const NetworkException& e) {
            debugTrace("UDP receive: " + e.message() + "\n");
        }
        // Receiving goes on after any error but our own closing.
        const auto still = alive.lock();
        if (still && (*still)->started_)
            (*still)->waitForDatagram(*target);
    });
}

void UdpSocket::receiveAll(Receiver& receiver)
{
    const std::weak_ptr<UdpSocket*> alive = alive_;
    // Takes datagrams until recvmsg has none left, so a burst needs only one wait.
    for (;;) {
        sockaddr_in from {};
        iovec vector { receiveBuffer_.data(), receiveBuffer_.size() };
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
        msghdr message {};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &vector;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t count = recvmsg(receiver.socket.native_handle(), &message, MSG_DONTWAIT);
        if (count < 0)
            return; // nothing more now (or an error: wait again)
        unsigned arrivedOn = 0;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO)
                arrivedOn = reinterpret_cast<const in_pktinfo*>(CMSG_DATA(c))->ipi_ifindex;
        }
        // An index of 0 means the adapter's interface was not found; every datagram then passes
        // this test.
        if (receiver.filterInterface && interfaceIndex_ != 0 && arrivedOn != interfaceIndex_)
            continue;
        const std::uint32_t sender = ntohl(from.sin_addr.s_addr);
        // Our own broadcasts come back; ignore them.
        if (sender == localAddress_ && ntohs(from.sin_port) == vexlinkPort)
            continue;
        deliver(receiveBuffer_.data(), static_cast<std::size_t>(count), sender);
        // The sink may have destroyed this object or closed the receiver, so neither may be
        // touched before this check. The weak reference is a local copy for that reason.
        if (alive.expired() || !started_)
            return;
    }
}

// Passes a datagram on only if the length in its header equals its real size: 40 bytes whose
// header says 36 are dropped silently. Exceptions from the sink end here, so one bad message does
// not stop the draining of the rest.
void UdpSocket::deliver(const std::uint8_t* data, std::size_t size, std::uint32_t sender)
{
    if (size < 6 || sink() == nullptr)
        return;
    const ByteBuffer datagram(data, data + size);
    if (MessageHeader::peekMessageLength(datagram) != size)
        return;
    // Set before the sink runs, so that it can ask senderAddress for the origin of this datagram.
    senderAddress_ = sender;
    try {
        sink()->dataReceived(datagram, *this);
    } catch (const NetworkException& e) {
        debugTrace("UDP datagram from " + ipv4Text(sender) + " dropped: " + e.message() + "\n");
    } catch (const std::exception& e) {
        debugTrace("UDP datagram from " + ipv4Text(sender) + " dropped: " + e.what() + "\n");
    }
}

} // namespace vexlinklibrary
