/*
 * Exercises discovery, sessions, keep-alive and datagram handling between live instances, and
 * between an instance and plain sockets that play odd peers. Tests start one or both instances on
 * the io thread, provoke an event, then wait for a state, a trace text or a recorded message.
 * Where something must not happen, a later marker or trace first proves that the input was
 * handled, and then the state is checked. Short blocking reads on raw sockets show what left an
 * instance or that it closed a connection.
 */
#include "NodesFixture.h"
#include "TestLan.h"

#include "message/MessageId.h"
#include "messages/DiscoveryMessages.h"
#include "messages/SVValueMessages.h"
#include "messages/SessionMessages.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace vexlinklibrary;
using namespace vexlinktest;
using boost::asio::ip::tcp;
using boost::asio::ip::udp;

namespace {

ByteBuffer encodedMessage(const VexlinkMessage& message)
{
    ByteBuffer bytes;
    message.encode(bytes);
    return bytes;
}

// The value doubles as a tag by which a test recognises one particular datagram.
ByteBuffer percentSet(std::uint16_t from, std::uint16_t to, std::uint16_t value)
{
    BaseValueGroups values;
    values.add(SVIDValue(1, value));
    return encodedMessage(MultiSVSetPercent(VexlinkAddressImpl(from), VexlinkAddressImpl(to), values));
}

// A plain UDP socket on a third address, for datagrams the library must judge.
struct RawUdp
{
    explicit RawUdp(const char* address)
        : socket(context, udp::endpoint(boost::asio::ip::make_address_v4(address), vexlinkPort))
    { }
    void sendTo(const ByteBuffer& bytes, const char* address)
    {
        socket.send_to(boost::asio::buffer(bytes.data(), bytes.size()),
            udp::endpoint(boost::asio::ip::make_address_v4(address), vexlinkPort));
    }
    // Declared before the socket, which is built on it and must be destroyed first.
    boost::asio::io_context context;
    udp::socket socket;
};

std::size_t messageCount(RecordingSink& sink)
{
    std::lock_guard<std::mutex> lock(sink.mutex);
    return sink.messages.size();
}

} // namespace

TEST_F(NodesTest, TwoInstancesDiscoverEachOtherAndStartSessions)
{
    startBoth();
    ASSERT_TRUE(bothStarted());
    // Each side has to learn the number the other one chose, since outgoing session messages carry
    // the receiver's.
    EXPECT_TRUE(eventually([this] {
        return a->nodes->peerSessionNumber(VexlinkAddressImpl(0x0B)) == 0x2222
            && b->nodes->peerSessionNumber(VexlinkAddressImpl(0x0A)) == 0x1111;
    }));

    // Later session messages carry the session flag and the receiver's number.
    std::promise<ByteBuffer> arrived;
    // The hook refers to a local promise that can be fulfilled once; a second percent set while it
    // is installed would throw on the io thread. The test therefore sends exactly one.
    const auto watch = [&arrived](const ByteBuffer& bytes) {
        if (MessageHeader(bytes).messageId() == idMultiSVSetPercent)
            arrived.set_value(bytes);
    };
    onIo([this, watch] {
        b->sink.onMessage = watch;
        return 0;
    });
    onIo([this] {
        BaseValueGroups values;
        values.add(SVIDValue(1, 7));
        MultiSVSetPercent message(a->ownAddress, VexlinkAddressImpl(0x0B), values);
        a->nodes->findNode(VexlinkAddressImpl(0x0B))->sendThroughSession(message);
    });
    auto future = arrived.get_future();
    // The bounded wait comes before get(), which would block for good if the message were lost.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const MessageHeader header(future.get());
    EXPECT_EQ(header.flags() & 0x0120, 0x0120);
    EXPECT_EQ(header.sessionNumber(), 0x2222);

    onIo([this] {
        std::lock_guard<std::mutex> lockA(a->sink.mutex);
        std::lock_guard<std::mutex> lockB(b->sink.mutex);
        // Comparing the whole list also rules out a second connected event, although both sides
        // look for each other at the same time.
        EXPECT_EQ(a->sink.connected, std::vector<std::uint16_t> { 0x0B });
        EXPECT_EQ(b->sink.connected, std::vector<std::uint16_t> { 0x0A });
        return 0;
    });
}

TEST_F(NodesTest, StopSaysGoodbyeAndARestartMeetsAgain)
{
    startBoth();
    ASSERT_TRUE(bothStarted());
    onIo([this] { a->nodes->stop(); });
    // B hears the Goodbye and closes its session without one of its own.
    EXPECT_TRUE(eventually([this] {
        // The node stays in B's table with its session closed; it is not removed.
        const Node* node = b->nodes->findNode(VexlinkAddressImpl(0x0A));
        return node != nullptr && std::string(node->sessionState().name()) == "Closed" && !node->isConnected();
    }));
    // B must have been seen closed before this, or bothStarted() could succeed on the state of the
    // old session.
    onIo([this] { a->nodes->start(a->addressText); });
    EXPECT_TRUE(bothStarted());
}

TEST_F(NodesTest, SilentPeerFailsItsKeepAlive)
{
    startBoth(false);
    ASSERT_TRUE(bothStarted());
    // B goes quiet: no keep-alive, no datagrams.
    onIo([this] {
        b->nodes->findNode(VexlinkAddressImpl(0x0A))->stopTimers();
        b->udp.stop();
    });
    // Traces print device numbers in decimal, so 0x0B appears as 11.
    EXPECT_TRUE(eventually([this] { return traced("Node 11 failed Keep Alive !\n"); }));
    EXPECT_TRUE(eventually([this] {
        return std::string(a->nodes->findNode(VexlinkAddressImpl(0x0B))->sessionState().name()) == "Closed";
    }));
}

TEST_F(NodesTest, KeepAlivePeriodFollowsThePeer)
{
    startBoth();
    ASSERT_TRUE(bothStarted());
    struct Row
    {
        std::uint16_t announced;
        std::uint16_t period;
    };
    // The rows build on each other, because the node keeps its period. 600 gives the floor of 250
    // instead of 100; 10000 then gives 500 less, 9500; and 9500, equal to the period now held,
    // leaves it as it is. Reordering the rows would change the expected values.
    for (const Row& row : { Row { 10000, 10000 }, Row { 600, 250 }, Row { 10000, 9500 }, Row { 9500, 9500 } }) {
        // Restarting and reading share one task, so no keep-alive from B can change the period in
        // between.
        const std::uint16_t period = onIo([this, row] {
            Node* node = a->nodes->findNode(VexlinkAddressImpl(0x0B));
            node->restartWatchdog(row.announced, true);
            return node->keepAlivePeriod();
        });
        EXPECT_EQ(period, row.period) << row.announced;
    }
}

TEST_F(NodesTest, DatagramDispatch)
{
    // Just A runs here, without announcements, so what its sink records comes from the raw socket.
    onIo([&] {
        a = std::make_unique<Instance>(io, 0x0A, "127.0.0.2", false, 0x1111);
        a->nodes->start(a->addressText);
    });
    RawUdp peer("127.0.0.9");
    struct Row
    {
        const char* name;
        ByteBuffer bytes;
        bool delivered;
    };
    ByteBuffer errorReply = percentSet(0x77, 0x0A, 1);
    {
        MultiSVSetPercent message(VexlinkAddressImpl(0x77), VexlinkAddressImpl(0x0A), BaseValueGroups());
        message.setError(3, "no");
        // The error bit is added to the flags already present, so the message differs from a
        // deliverable one by its error part.
        message.setFlags(message.flags() | 0x0008);
        errorReply = encodedMessage(message);
    }
    // The extra byte makes the datagram one longer than the message length in its header.
    ByteBuffer wrongLength = percentSet(0x77, 0x0A, 2);
    wrongLength.push_back(0);
    const Row rows[] = {
        { "addressed to us", percentSet(0x77, 0x0A, 1), true },
        { "to every device", percentSet(0x77, 0xFFFF, 1), true },
        { "to another device", percentSet(0x77, 0x0C, 1), false },
        { "error reply", errorReply, false },
        { "length one byte off", wrongLength, false },
        { "five bytes", bytes("02 19 00 00 00"), false },
        { "Hello from an unknown device",
            encodedMessage(Hello(VexlinkAddressImpl(0x77), VexlinkAddressImpl(0x0A), 1, supportedFlags)), false },
        { "Goodbye from an unknown device",
            encodedMessage(Goodbye(VexlinkAddressImpl(0x77), VexlinkAddressImpl(0x0A), 0x77)), false },
    };
    // Marker values start at 0x101, clear of the 1 and 2 used in the rows, so a delivered row
    // cannot pass for its marker.
    std::uint16_t marker = 0x100;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t before = messageCount(a->sink);
        peer.sendTo(row.bytes, "127.0.0.2");
        // A marker behind every row: once it arrives the row was judged.
        ++marker;
        // Row and marker leave the same socket for the same receiver, so they are judged in that
        // order.
        peer.sendTo(percentSet(0x78, 0x0A, marker), "127.0.0.2");
        ASSERT_TRUE(eventually([&] {
            std::lock_guard<std::mutex> lock(a->sink.mutex);
            return !a->sink.messages.empty()
                && static_cast<const SVIDValue&>(MultiSVSetPercent(a->sink.messages.back()).at(0)).value == marker;
        }));
        // The marker accounts for one message; a delivered row makes it two.
        EXPECT_EQ(messageCount(a->sink) - before, row.delivered ? 2u : 1u);
    }
}

TEST_F(NodesTest, SpoofedDatagramsChangeNothing)
{
    startBoth(false);
    ASSERT_TRUE(bothStarted());
    RawUdp intruder("127.0.0.9");
    // A Goodbye naming B, sent from a third address: B's session stays.
    intruder.sendTo(encodedMessage(Goodbye(VexlinkAddressImpl(0x0B), VexlinkAddressImpl(0x0A), 0x0B)), "127.0.0.2");
    // A DiscoInfo claiming to be device 0x33 at 127.0.0.3, from elsewhere: no node.
    NetworkInfoRecord claimed(false, ip("127.0.0.3"), 0xFF000000, 0);
    // The record inside the message names one address while the datagram comes from another, and
    // that mismatch is what A has to notice.
    DiscoInfo spoof(VexlinkAddressImpl(0x33), VexlinkAddressImpl(0x0A), BLOCK(), claimed, 10000);
    spoof.setInformation(true);
    spoof.updateMessageLength();
    intruder.sendTo(encodedMessage(spoof), "127.0.0.2");
    // Both traces must appear before the state is checked. Without this wait the check below could
    // pass simply because A had not read the datagrams yet. The texts are matched by their
    // beginning because more follows.
    EXPECT_TRUE(eventually([this] {
        std::lock_guard<std::mutex> lock(traceMutex);
        return std::any_of(traces.begin(), traces.end(), [](const std::string& t) {
            return t.find("Goodbye for device 11 from 127.0.0.9 ignored") == 0;
        }) && std::any_of(traces.begin(), traces.end(), [](const std::string& t) {
            return t.find("DiscoInfo of device 51") == 0;
        });
    }));
    EXPECT_TRUE(onIo([this] { return started(*a, 0x0B) && a->nodes->findNode(VexlinkAddressImpl(0x33)) == nullptr; }));

    // A connection from a third address claiming device B is refused.
    boost::asio::io_context context;
    tcp::socket raw(context);
    raw.open(tcp::v4());
    // Binding before connecting fixes the source address that A sees; port 0 lets the system
    // choose a free port.
    raw.bind(tcp::endpoint(boost::asio::ip::make_address_v4("127.0.0.9"), 0));
    raw.connect(tcp::endpoint(boost::asio::ip::make_address_v4("127.0.0.2"), vexlinkPort));
    // Data and size come from two separate encodings. They differ in sequence number but not in
    // length, and both temporaries live until write returns.
    boost::asio::write(raw, boost::asio::buffer(percentSet(0x0B, 0x0A, 1).data(), percentSet(0x0B, 0x0A, 1).size()));
    std::uint8_t byte;
    boost::system::error_code error;
    boost::asio::read(raw, boost::asio::buffer(&byte, 1), error);
    // End of file means that A closed the connection without sending a byte, while its real
    // session with B goes on.
    EXPECT_EQ(error, boost::asio::error::eof);
    EXPECT_TRUE(onIo([this] { return started(*a, 0x0B); }));
}

TEST_F(NodesTest, DestroyingConnectedTablesIsClean)
{
    startBoth();
    ASSERT_TRUE(bothStarted());
    onIo([this] {
        a.reset(); // with its nodes, sockets and timers, while B still talks
        return 0;
    });
    // B keeps its node for A and just loses the connection, so the pointer can be used here.
    EXPECT_TRUE(eventually([this] { return !b->nodes->findNode(VexlinkAddressImpl(0x0A))->isConnected(); }));
}

TEST_F(NodesTest, StartupSendsFourBurstsToBothBroadcastAddresses)
{
    // An observer on the port sees every broadcast with its destination.
    const int observer = broadcastObserver();
    ASSERT_GE(observer, 0);

    onIo([&] {
        // Announcements are off, so the DiscoInfo messages counted below belong to the start-up
        // sequence.
        a = std::make_unique<Instance>(io, 0x0A, "127.0.0.2", false, 0x1111);
        a->nodes->start(a->addressText);
    });
    std::vector<std::pair<std::uint32_t, std::uint16_t>> seen; // destination, sequence number
    for (;;) {
        std::uint8_t data[2048];
        iovec vector { data, sizeof data };
        // The kernel writes control headers into this buffer, so it needs their alignment and the
        // padded size that CMSG_SPACE gives.
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
        msghdr message {};
        message.msg_iov = &vector;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t count = recvmsg(observer, &message, 0);
        if (count < 0)
            break; // nothing for a while: the sequence is over
        std::uint32_t destination = 0;
        // The socket is bound to all addresses, so the destination is not known from the socket;
        // it comes from the packet information attached to each datagram.
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO)
                destination = ntohl(reinterpret_cast<const in_pktinfo*>(CMSG_DATA(c))->ipi_addr.s_addr);
        }
        const ByteBuffer bytes(data, data + count);
        const MessageHeader header(bytes);
        // Other message kinds may be broadcast as well and must not disturb the count.
        if (header.messageId() == idDiscoInfo)
            seen.push_back({ destination, header.sequenceNumber() });
    }
    ::close(observer);
    ASSERT_EQ(seen.size(), 8u);
    // Four bursts to two addresses make eight entries, in pairs: limited broadcast first, then the
    // directed one of the /8 network. Since each encoding takes a new sequence number, equal
    // numbers in a pair show that one encoding was sent twice.
    for (std::size_t i = 0; i < 8; i += 2) {
        EXPECT_EQ(seen[i].first, 0xFFFFFFFFu);
        EXPECT_EQ(seen[i + 1].first, ip("127.255.255.255"));
        EXPECT_EQ(seen[i].second, seen[i + 1].second);
    }
}

TEST_F(NodesTest, SilentAcceptedConnectionIsClosed)
{
    onIo([&] {
        a = std::make_unique<Instance>(io, 0x0A, "127.0.0.2", false, 0x1111);
        a->nodes->start(a->addressText);
    });
    boost::asio::io_context context;
    tcp::socket raw(context);
    raw.connect(tcp::endpoint(boost::asio::ip::make_address_v4("127.0.0.2"), vexlinkPort));
    // Nothing sent: after the first-message time the table closes it.
    std::uint8_t byte;
    boost::system::error_code error;
    boost::asio::read(raw, boost::asio::buffer(&byte, 1), error);
    EXPECT_EQ(error, boost::asio::error::eof);
    // A connection that has not named its device gets no entry in the node table.
    EXPECT_EQ(onIo([this] { return a->nodes->nodeCount(); }), 0u);
}

TEST_F(NodesTest, UnroutableDatagramIsDroppedAndTheNextLeaves)
{
    // Bound before anything is sent, so the datagram that does get out is not lost.
    RawUdp receiver("127.0.0.9");
    onIo([&] {
        a = std::make_unique<Instance>(io, 0x0A, "127.0.0.2", false, 0x1111);
        a->nodes->start(a->addressText);
        // Both datagrams are handed over in one task. The failure of the first must neither stop
        // the socket nor hold back the second.
        a->udp.sendRaw(percentSet(0x0A, 0x77, 1), ip("10.1.2.3")); // no route in this network
        a->udp.sendRaw(percentSet(0x0A, 0x77, 2), ip("127.0.0.9"));
    });
    std::uint8_t data[256];
    udp::endpoint from;
    const std::size_t count = receiver.socket.receive_from(boost::asio::buffer(data), from);
    const ByteBuffer bytes(data, data + count);
    // The first datagram to arrive has value 2, so the one with value 1 went nowhere near this
    // receiver.
    EXPECT_EQ(static_cast<const SVIDValue&>(MultiSVSetPercent(bytes).at(0)).value, 2);
    EXPECT_TRUE(traced("UDP datagram to 10.1.2.3 dropped: Network is unreachable\n"));
}

TEST_F(NodesTest, AFullTableTakesNoMorePeers)
{
    onIo([&] {
        // A limit of 0 means the table is full from the start, so B's first discovery already
        // meets the refusal.
        a = std::make_unique<Instance>(io, 0x0A, "127.0.0.2", false, 0x1111, 0);
        b = std::make_unique<Instance>(io, 0x0B, "127.0.0.3", false, 0x2222);
        a->nodes->start(a->addressText);
        b->nodes->start(b->addressText);
    });
    EXPECT_TRUE(eventually([this] { return traced("node table full: 0 nodes\n"); }));
    EXPECT_EQ(onIo([this] { return a->nodes->nodeCount(); }), 0u);
}

TEST_F(NodesTest, DatagramsQueuedWhileStoppedAreBoundedAndSentOnStart)
{
    RawUdp receiver("127.0.0.9");
    int received = 0;
    onIo([&] {
        a = std::make_unique<Instance>(io, 0x0A, "127.0.0.2", false, 0x1111);
        // The socket is started by itself here, not through the node table, so the network record
        // is handed over directly and no discovery traffic mixes with the queued datagrams.
        a->udp.setNetworkInfo(a->networkInfo);
        // The values 0 to 299 record the order of queueing. The queue holds 256, so the first 44
        // are dropped and the receiver should see 44 first.
        for (int i = 0; i < 300; ++i)
            a->udp.sendRaw(percentSet(0x0A, 0x77, static_cast<std::uint16_t>(i)), ip("127.0.0.9"));
        a->udp.start(a->addressText);
        return 0;
    });
    receiver.socket.non_blocking(false);
    // Ends the loop below after 300 ms without a datagram; the plain recv needs a blocking socket
    // for this to take effect.
    timeval wait { 0, 300000 };
    setsockopt(receiver.socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    // Not among the values sent, so it cannot be mistaken for a received one if nothing arrives.
    std::uint16_t first = 0xFFFF;
    for (;;) {
        std::uint8_t data[256];
        const ssize_t count = ::recv(receiver.socket.native_handle(), data, sizeof data, 0);
        if (count < 0)
            break;
        // Just the first datagram is decoded; the rest are counted.
        if (received++ == 0)
            first = static_cast<const SVIDValue&>(MultiSVSetPercent(ByteBuffer(data, data + count)).at(0)).value;
    }
    EXPECT_EQ(received, 256);
    EXPECT_EQ(first, 300 - 256); // the oldest went
    EXPECT_TRUE(traced("UDP send queue full: oldest datagram dropped\n"));
}

TEST_F(NodesTest, LimitedBroadcastOnLoopbackDoesNotReachTheLanInstance)
{
    QuillonTest::TestLan lan;
    lan.addHost(); // a port, so the bridge carries
    onIo([&] {
        // L listens on the LAN adapter and takes every announcement it gets;
        // Lo broadcasts its queries on loopback.
        a = std::make_unique<Instance>(io, 0x0A, lan.gatewayAddress().c_str(), true, 0x1111);
        // Instance fills in a /8 mask, which does not suit the LAN address, so it is replaced
        // before the start.
        a->networkInfo.setSubnetMask(0xFFFFFF00);
        b = std::make_unique<Instance>(io, 0x0B, "127.0.0.2", false, 0x2222);
        a->nodes->start(a->addressText);
        b->nodes->start(b->addressText);
    });
    // The count below means something once the bursts are over; earlier, zero nodes could just
    // mean that nothing had been sent yet.
    ASSERT_TRUE(eventually([this] { return !a->nodes->isStartingUp() && !b->nodes->isStartingUp(); }));
    // Lo's bursts left on lo: the LAN instance's broadcast receivers dropped them.
    EXPECT_EQ(onIo([this] { return a->nodes->nodeCount(); }), 0u);
}

TEST_F(NodesTest, AnnouncedKeepAliveBelowTheFloorIsRaised)
{
    // A peer at 127.0.0.9 announcing a keep-alive period of 0 ms, and a
    // well-behaved B beside it.
    boost::asio::io_context context;
    // A connects to a peer it has heard from, so the listener has to be open before the
    // announcement goes out.
    tcp::acceptor listener(context, tcp::endpoint(boost::asio::ip::make_address_v4("127.0.0.9"), vexlinkPort));
    RawUdp peer("127.0.0.9");
    startBoth(false);
    NetworkInfoRecord info(false, ip("127.0.0.9"), 0xFF000000, 0);
    DiscoInfo announce(VexlinkAddressImpl(0x33), VexlinkAddressImpl(0x0A), BLOCK(), info, 0);
    announce.setInformation(true);
    announce.updateMessageLength();
    peer.sendTo(encodedMessage(announce), "127.0.0.2");
    // Returns once A has connected, by which time A has a node for device 0x33. The socket is kept
    // until the end so that the connection stays open during the checks.
    tcp::socket accepted = listener.accept();

    // 0xFFFF stands for a missing node, so that case fails the comparison with 250 instead of
    // dereferencing null.
    const auto period = [this] {
        return onIo([this] {
            const Node* node = a->nodes->findNode(VexlinkAddressImpl(0x33));
            return node != nullptr ? node->keepAlivePeriod() : std::uint16_t(0xFFFF);
        });
    };
    EXPECT_EQ(period(), 250);
    // Later announcements of the same 0 keep the floor; the trace came once.
    peer.sendTo(encodedMessage(announce), "127.0.0.2");
    peer.sendTo(encodedMessage(announce), "127.0.0.2");
    // Sent from the same socket behind the two repeats, so its arrival shows that A has handled
    // both.
    ByteBuffer marker = percentSet(0x33, 0x0A, 1);
    peer.sendTo(marker, "127.0.0.2");
    arrived(a->sink, idMultiSVSetPercent);
    EXPECT_EQ(period(), 250);
    // Three announcements of 0 arrived in all, yet the text may appear once.
    EXPECT_EQ(onIo([this] {
        std::lock_guard<std::mutex> lock(traceMutex);
        return std::count(
            traces.begin(), traces.end(), std::string("Node 51 announced a keep-alive period of 0 ms: 250 ms used\n"));
    }),
        1);
    // The unusual peer must not keep A and B from starting their own session.
    EXPECT_TRUE(bothStarted());
}
