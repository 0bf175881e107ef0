// A hostile peer against the binary library's session layer: a node table
// with its consumer on loopback (127.0.0.2), its io service run here between
// records so timers fire (periods scaled by 1/100). Records (see FuzzRecords),
// by selector % 4: 0 a datagram from 127.0.0.9; 1 bytes on a connection from
// 127.0.0.9; 2 bytes on the connection the table opened to 127.0.0.9 (after a
// DiscoInfo from there); 3 a consumer request built from the bytes. After
// each input the connections close and the table forgets its nodes.
#include "consumer/AppConsumer.h"
#include "nodes/Nodes.h"
#include "transport/UdpSocket.h"

#include "FuzzRecords.h"
#include "FuzzSockets.h"

#include <boost/asio/ip/address_v4.hpp>

#include <memory>
#include <thread>

using namespace vexlinklibrary;
using QuillonTest::FuzzSocket;

namespace {

const char* const HostAddress = "127.0.0.2";
const char* const PeerAddress = "127.0.0.9";

// Takes both roles, event sink for the node table and owner for the consumer, and ignores what it
// is told. The run looks for crashes, not for particular events.
struct Sink : NodesEventSink, ConsumerOwner
{
    void nodeConnectFailed(std::uint16_t) override { }
    void nodeConnected(std::uint16_t) override { }
    void nodeDisconnected(std::uint16_t) override { }
    void nodeRemoved(std::uint16_t) override { }
    void messageReceived(const ByteBuffer&) override { }
    void ownerCallA(std::int32_t) override { }
    void ownerCallB(std::int32_t) override { }
};

// Reads request arguments from a record's bytes; zeros past the end.
class Arguments
{
public:
    explicit Arguments(const std::string& bytes)
        : m_bytes(bytes)
    { }
    // Past the end it returns 0 and leaves the position alone, so a short record still yields a
    // full set of arguments. The cast keeps a char such as 0xFF at 255 where char is signed,
    // instead of -1.
    std::uint8_t Byte() { return m_at < m_bytes.size() ? static_cast<std::uint8_t>(m_bytes[m_at++]) : 0; }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() << 8 | Byte()); }
    std::uint32_t Long() { return static_cast<std::uint32_t>(Word()) << 16 | Word(); }
    // The last part is cut to 24 bits: 0x12345678 becomes 0x345678.
    VexlinkAddressImpl Address() { return VexlinkAddressImpl(Word(), Byte(), Long() & 0xFFFFFF); }
    std::vector<std::uint16_t> Words()
    {
        // The count byte is reduced to 0-15, so an empty list is possible and a single record
        // cannot ask for a huge one.
        std::vector<std::uint16_t> words(Byte() % 16);
        for (std::uint16_t& word : words)
            word = Word();
        return words;
    }
    std::string Text()
    {
        const std::size_t length = std::min<std::size_t>(Byte(), m_bytes.size() - m_at);
        const std::string text = m_bytes.substr(m_at, length);
        m_at += length;
        return text;
    }

private:
    // Held by reference, so the string passed in must outlive this object.
    const std::string& m_bytes;
    std::size_t m_at = 0;
};

// Members are built in the order written and destroyed in reverse, and that order matters: the
// socket needs io, the table takes io, sink and udp, and the consumer holds a plain pointer to the
// table. Moving consumer above nodes would let the table be destroyed first.
struct Host
{
    struct Sandbox
    {
        Sandbox() { QuillonTest::EnterFuzzSandbox(); }
    } sandbox; // first: every socket opens inside
    boost::asio::io_service io;
    VexlinkAddressImpl ownAddress { 0x0A };
    NetworkInfoRecord networkInfo { false, boost::asio::ip::make_address_v4(HostAddress).to_uint(), 0xFF000000, 0 };
    BLOCK serial;
    UdpSocket udp { io };
    Sink sink;
    std::unique_ptr<Nodes> nodes;
    IoContext context;
    std::unique_ptr<AppConsumer> consumer;
    // Both peer sockets are member initializers, so they are open before the constructor body
    // calls start and the table can already reach the peer at its first attempt.
    FuzzSocket peerUdp = FuzzSocket::Udp(PeerAddress, vexlinkPort);
    FuzzSocket peerListener = FuzzSocket::Listen(PeerAddress, vexlinkPort);

    Host()
    {
        NodesOptions options;
        // The same factor goes to the consumer below, so both run on one time scale: a period of 2
        // seconds takes 20 ms.
        options.timeScale = 0.01;
        // A constant session number keeps replays of one input alike.
        options.sessionNumberSource = [] { return std::uint16_t(0x1111); };
        nodes = std::make_unique<Nodes>(io, sink, udp, ownAddress, networkInfo, serial, true, options);
        nodes->start(HostAddress);
        // The context is tied to the constructing thread and is set before the consumer receives
        // it. Pump and Request are expected to run on that same thread.
        context.set(io, std::this_thread::get_id());
        consumer = std::make_unique<AppConsumer>(&sink, nodes.get(), 1, &context, 0.01);
    }

    // Runs what is ready (completions, due timers) until nothing is.
    void Pump()
    {
        // poll does not block and returns how many handlers ran, so 0 means nothing is ready. The
        // limit of 1000 rounds ends the loop even if handlers keep making new work.
        for (int round = 0; round < 1000 && io.poll() > 0; ++round) { }
        // poll leaves the service stopped once it runs out of work, and a stopped service runs
        // nothing; without the restart later calls would do nothing.
        io.restart();
    }

    // Turns one record into a consumer request: the first byte picks the operation, the address
    // follows, and the remaining bytes supply arguments. Operations 0-14 have their own case and
    // 15 falls to the default.
    void Request(const std::string& bytes)
    {
        Arguments in(bytes);
        const std::uint8_t operation = in.Byte();
        const VexlinkAddressImpl address = in.Address();
        switch (operation % 16) {
        case 0:
            consumer->getSV(address, in.Word());
            break;
        case 1: {
            // Kept in a local because the call takes a bare pointer and count; the vector must
            // live until it returns.
            const auto ids = in.Words();
            consumer->getSVs(address, ids.data(), static_cast<std::uint32_t>(ids.size()));
            break;
        }
        case 2: {
            const std::uint16_t id = in.Word();
            consumer->setSV(ownAddress, address, id, in.Byte(), static_cast<std::int32_t>(in.Long()));
            break;
        }
        case 3: {
            // C++ leaves the evaluation order of call arguments open. Reading id and type in
            // statements of their own fixes which bytes they get, before the text is taken.
            const std::uint16_t id = in.Word();
            const std::uint8_t type = in.Byte();
            consumer->setSV(ownAddress, address, id, type, in.Text().c_str());
            break;
        }
        case 4: {
            const std::uint16_t id = in.Word();
            const std::uint8_t type = in.Byte();
            const std::string text = in.Text();
            // Built from a range, so zero bytes in the text are kept; the const char* form in the
            // case above carries no length.
            consumer->setSV(ownAddress, address, id, type, ByteBuffer(text.begin(), text.end()));
            break;
        }
        case 5: {
            const auto ids = in.Words();
            consumer->subscribe(ownAddress, address, ids.data(), static_cast<std::uint32_t>(ids.size()), in.Word());
            break;
        }
        case 6:
            consumer->subscribeAll(ownAddress, address, in.Byte(), in.Byte());
            break;
        case 7:
            consumer->locate(address, in.Word());
            break;
        case 8: {
            const std::uint16_t device = in.Word();
            // ip and mask own the characters their pointers refer to. The third text is a
            // temporary, which lives until the end of the call statement.
            const std::string ip = in.Text();
            const std::string mask = in.Text();
            consumer->setStaticAddress(address, device, ip.c_str(), mask.c_str(), in.Text().c_str());
            break;
        }
        case 9: {
            const std::uint16_t id = in.Word();
            const std::uint8_t type = in.Byte();
            consumer->addAttribute(address, id, type, in.Text().c_str());
            consumer->sendAttributes(ownAddress, address);
            break;
        }
        case 10: {
            const auto ids = in.Words();
            consumer->getMultiSVAttributes(address, ids.data(), static_cast<std::uint32_t>(ids.size()));
            break;
        }
        case 11:
            consumer->store(address, in.Word(), in.Byte());
            consumer->recall(address, in.Word(), in.Byte());
            break;
        case 12:
            consumer->requestEventLog(address);
            consumer->subscribeEventLog(address, in.Long());
            break;
        case 13: {
            char name[64];
            // The remainder keeps the length passed at 0-63, below the 64 bytes there, and the
            // device count below at 0-7 of 8. Zero is included on purpose of the range, so empty
            // output buffers are tried too.
            consumer->svClassName(in.Word(), name, in.Byte() % sizeof name);
            std::uint16_t devices[8];
            consumer->getNodeDevices(devices, in.Byte() % 8);
            break;
        }
        case 14:
            consumer->discover(address);
            consumer->getVDList(address);
            consumer->describeVD(address);
            break;
        default:
            consumer->setSVPercentDatagram(ownAddress, address, in.Word(), in.Word());
            consumer->getBasicAttributes(address);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built on the first input and kept for the whole process, so the ports are bound once. What
    // an input leaves behind would reach the next one, which is why the function ends with a
    // cleanup.
    static Host host;
    FuzzSocket incoming;
    FuzzSocket outgoing;
    QuillonTest::FuzzRecords records(data, size);
    std::uint8_t selector = 0;
    std::string bytes;
    while (records.Next(selector, bytes)) {
        switch (selector % 4) {
        case 0:
            host.peerUdp.SendTo(bytes, HostAddress, vexlinkPort);
            break;
        case 1:
            // Opened at the first record that needs it and then kept, so later records continue
            // the same stream and a message may be split across several of them.
            if (!incoming.IsOpen())
                incoming = FuzzSocket::Tcp(PeerAddress, HostAddress, vexlinkPort);
            incoming.Write(bytes);
            break;
        case 2:
            // The table may not have connected yet, in which case Accept gives a socket that is
            // not open and the next such record tries again.
            if (!outgoing.IsOpen())
                outgoing = host.peerListener.Accept(0);
            outgoing.Write(bytes);
            break;
        default:
            host.Request(bytes);
        }
        // Handlers run before the next record, so records take effect in order. Draining
        // afterwards discards the replies, which would otherwise pile up in the socket buffers.
        host.Pump();
        host.peerUdp.Drain();
        incoming.Drain();
        outgoing.Drain();
    }
    incoming.Close();
    outgoing.Close();
    // Takes and drops connections the table opened but no record accepted; left waiting, they
    // would be handed to the next input.
    for (FuzzSocket extra = host.peerListener.Accept(0); extra.IsOpen(); extra = host.peerListener.Accept(0)) { }
    // The first pump lets the table notice the closed connections before its nodes are removed;
    // the second runs the handlers that the removal made ready, so they do not fire during the
    // next input.
    host.Pump();
    host.nodes->removeAllNodes();
    host.Pump();
    host.peerUdp.Drain();
    return 0;
}
