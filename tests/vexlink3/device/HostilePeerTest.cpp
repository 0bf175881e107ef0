/*
 * Puts a real device on a test LAN and misuses it over TCP and UDP, one kind of misuse per
 * parameter row. Each row pushes past one bound or rule, waits for the log line that tells of it,
 * and then checks that the measured peak or state kept to the bound, that the line was logged once
 * and that a newcomer still gets an answer. The device works on its own io thread, so results are
 * awaited through condition variables or socket timeouts, and state owned by that thread is read
 * by a task posted to it. Waits are bounded, so a device that hangs makes a row fail.
 */
#include "entry/CVexlink3DLL.h"
#include "transport/VexlinkLibraryImpl.h"

#include "../support/LanTest.h"
#include "../support/UdpProbe.h"

#include <boost/asio/post.hpp>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <future>
#include <optional>

using namespace Vexlink3;
using namespace std::chrono_literals;

namespace {

constexpr std::uint16_t Port = 3804;
// This limit and the next two are handed to the runtime in SetUpOnLan, and the rows compare the
// measured peaks and counts with them. They are small enough for a test to reach quickly.
constexpr std::size_t SendQueueLimit = 256 * 1024;
constexpr std::size_t HeldLimit = 64 * 1024;
constexpr std::size_t ConnectionLimit = 8;
// A reply with this value is a little over 128 KiB, so two of them waiting together already pass
// the send queue limit of 256 KiB.
constexpr std::size_t BigValueSize = 128 * 1024;

// A plain TCP peer with bounded waits, so a device that stops answering
// fails the test instead of hanging it.
class Client
{
public:
    explicit Client(const std::string& address, int receiveBuffer = 0)
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        // Ten seconds for a single receive or send; after that the call fails and the methods
        // below report it as no line, not written or not closed.
        timeval limit { 10, 0 };
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        // Set before connecting, because TCP settles its window scaling during the handshake.
        if (receiveBuffer != 0)
            setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_port = htons(Port);
        inet_pton(AF_INET, address.c_str(), &to.sin_addr);
        // A failure is kept for IsConnected and not thrown, so the test can assert on it.
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    ~Client() { close(m_fd); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool IsConnected() const { return m_connected; }
    bool Write(const std::string& bytes)
    {
        std::size_t written = 0;
        while (written < bytes.size()) {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to
            // a closed connection into an error return; without it SIGPIPE would end the whole
            // test process.
            const ssize_t n = send(m_fd, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            written += static_cast<std::size_t>(n);
        }
        return true;
    }
    // The next line, without its line feed; nothing at the end or after the wait.
    std::optional<std::string> ReadLine()
    {
        for (;;) {
            // Looks through the bytes already kept before receiving more: one recv may bring
            // several lines, and the rest stay in the buffer for the next call.
            const std::size_t end = m_buffer.find('\n');
            if (end != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return line;
            }
            char chunk[4096];
            const ssize_t n = recv(m_fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return std::nullopt;
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }
    std::optional<std::string> ReadUntil(const std::string& prefix)
    {
        // Lines that do not match are dropped for good, so a test has to ask for its replies in
        // the order they arrive.
        for (std::optional<std::string> line = ReadLine(); line; line = ReadLine()) {
            if (line->rfind(prefix, 0) == 0)
                return line;
        }
        return std::nullopt;
    }
    // True when the device has closed the connection (whatever it sent before).
    bool WaitForClose()
    {
        char chunk[4096];
        for (;;) {
            const ssize_t n = recv(m_fd, chunk, sizeof chunk, 0);
            // A reset counts as a close as well, since closing a socket with unread input may send
            // a reset in place of an orderly end. Any other error, the receive timeout included,
            // means the connection was not seen to close.
            if (n == 0 || (n < 0 && errno == ECONNRESET))
                return true;
            if (n < 0)
                return false;
        }
    }

private:
    int m_fd = -1;
    bool m_connected = false;
    std::string m_buffer;
};

// The device's log lines, with a bounded wait for one.
class LogLines
{
public:
    void Add(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(text);
        m_changed.notify_all();
    }
    bool WaitFor(const std::string& prefix)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition is checked before sleeping, so a line logged before this call counts too.
        return m_changed.wait_for(lock, 20s, [&] { return CountLocked(prefix) > 0; });
    }
    std::size_t Count(const std::string& prefix)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return CountLocked(prefix);
    }

private:
    // The caller must hold m_mutex; both callers do.
    std::size_t CountLocked(const std::string& prefix) const
    {
        std::size_t count = 0;
        for (const std::string& line : m_lines)
            count += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
};

// Counts the connections of the runtime that have ended.
class Ends : public ISignalObserver<ConnectionResult>
{
public:
    explicit Ends(IVexlinkLibrary& library)
        : m_connection(library.GetConnectionSignal().Connect(this))
    { }
    ~Ends() { m_connection.Disconnect(); }
    void OnSignal(ConnectionResult& result) override
    {
        // A report of success is not an end. The count covers every connection since this object
        // was made, so it has to exist before the connections it is meant to follow.
        if (result.connected)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_ended;
        m_changed.notify_all();
    }
    bool WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, 20s, [&] { return m_ended >= count; });
    }

private:
    SignalConnection m_connection;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_ended = 0;
};

// The next datagram that starts with the prefix, past the device's own
// discovery requests and its answers to them.
std::optional<Vexlink3Test::UdpProbe::Datagram> ReceiveReply(Vexlink3Test::UdpProbe& probe, const std::string& prefix)
{
    std::optional<Vexlink3Test::UdpProbe::Datagram> datagram;
    // Ends with nothing when a receive brings no datagram, so callers check the result before
    // using it.
    do
        datagram = probe.Receive();
    while (datagram && datagram->bytes.rfind(prefix, 0) != 0);
    return datagram;
}

// Lets every change happen (the device's own default refuses them all).
class Approving : public IAttributeChangeSink
{
public:
    bool ApproveChange(Attribute&, const std::string&, const std::string&) override { return true; }
    int OnValueChanged(Attribute&, const std::string&, const std::string&, bool) override { return 0; }
    void OnAdded(Attribute&) override { }
    void OnRemoved(Attribute&) override { }
    void OnDestroyed(Attribute&) override { }
};

// The order must match the names array in Name, which is indexed by the enumerator's value.
enum class Row
{
    DiscoveryFlood,
    PeerThatNeverReads,
    SubscriberThatNeverAnswers,
    BinaryBlockByDatagram,
    TextBlockByDatagram,
    SubscribeByDatagram,
    IdleConnections,
};

std::string Name(const ::testing::TestParamInfo<Row>& info)
{
    const char* const names[] = { "DiscoveryFlood", "PeerThatNeverReads", "SubscriberThatNeverAnswers",
        "BinaryBlockByDatagram", "TextBlockByDatagram", "SubscribeByDatagram", "IdleConnections" };
    return names[static_cast<int>(info.param)];
}

// A device runner on a test LAN host with a small tree (/Node/Gain and a
// large /Node/Big) and small bounds; hostile peers and fresh clients speak
// to it from here, the LAN's gateway 10.77.0.1.
class HostilePeerTest : public Vexlink3Test::LanTest, public ::testing::WithParamInterface<Row>
{
protected:
    void SetUpOnLan() override
    {
        deviceHost = &lan->addHost();
        CVexlink3DLL::Options options;
        options.runtime = TestRuntimeOptions();
        options.runtime.limits.sendQueueBytes = SendQueueLimit;
        options.runtime.limits.heldRequestBytes = HeldLimit;
        options.runtime.limits.connectionsPerListener = ConnectionLimit;
        // An ASSERT inside this lambda leaves the lambda alone, so the device is checked again
        // after the call.
        deviceHost->run([&] {
            device = std::make_unique<CVexlink3DLL>(
                &approving, std::vector<ICommandInterface*>(), nullptr, nullptr, nullptr, nullptr,
                [this](const char* text) { logs.Add(text); }, options);
            device->AddNetwork(ParseIPv4(deviceHost->address()), Port, 0xFFFFFF00u);
            ASSERT_TRUE(device->Start(false, nullptr, nullptr, nullptr));
        });
        ASSERT_TRUE(device && device->GetDeviceRunner());
        FolderModel& model = *device->GetDeviceRunner()->GetFolderModel();
        std::lock_guard<std::recursive_mutex> tree(model.GetMutex());
        model.AddFolderPath("Node", "", nullptr);
        Folder* node = model.FindFolder("Node", nullptr);
        for (const auto& [name, value] : { std::pair<std::string, std::string>("Gain", "0"),
                 std::pair<std::string, std::string>("Big", std::string(BigValueSize, 'x')) }) {
            Parameter parameter(nullptr, nullptr, name, value.c_str(), nullptr, true);
            // Gives the inserted parameter the model's change sink, through which its value
            // changes are approved and published. The subscriber row depends on it.
            node->InsertParameter(parameter, nullptr).SetChangeSink(model.GetChangeSink());
        }
    }
    void TearDown() override { device.reset(); }

    RunFolderNavigator& Runner() { return *device->GetDeviceRunner(); }
    VexlinkLibraryImpl& Runtime() { return dynamic_cast<VexlinkLibraryImpl&>(Runner().GetLibrary()); }
    const std::string& Address() const { return deviceHost->address(); }

    // Runs f on the device's io thread, which owns what it reads.
    template <typename F> auto OnIoThread(F f) -> decltype(f())
    {
        // The task stays on this stack and is posted by reference, which works because get() keeps
        // the frame alive until the task has run. Calling this on the io thread itself would
        // deadlock: get() would block the thread that has to run the task.
        std::packaged_task<decltype(f())()> task(std::move(f));
        auto result = task.get_future();
        boost::asio::post(Runtime().GetIoService(), [&task] { task(); });
        return result.get();
    }

    // A client that connects afterwards is answered at once.
    void ExpectAFreshClientAnswered()
    {
        Client fresh(Address());
        ASSERT_TRUE(fresh.IsConnected());
        ASSERT_TRUE(fresh.Write("Get^/Node/Gain\n"));
        const std::optional<std::string> answer = fresh.ReadUntil("@Get^");
        ASSERT_TRUE(answer);
        // The value is left open because the rows change it: after the subscriber row Gain is
        // 3999, elsewhere it is 0.
        EXPECT_EQ(answer->rfind("@Get^/Node/Gain^^", 0), 0u);
    }

    // A newcomer's discovery request draws its answer within the bound's
    // number of other answers. A request sent while a flood still fills the
    // device's receive buffer is lost there, before the library sees it; as
    // a discovery client does, the newcomer then asks again.
    void ExpectDiscoveryAnswered()
    {
        Vexlink3Test::UdpProbe probe;
        for (int attempt = 0; attempt < 5; ++attempt) {
            probe.SendTo(Address(), "Disco^Name^Node\n");
            // Up to 64 answers may be waiting ahead of the newcomer's, so looking at 71 datagrams
            // leaves a little room.
            for (int seen = 0; seen <= 70; ++seen) {
                const std::optional<Vexlink3Test::UdpProbe::Datagram> answer = ReceiveReply(probe, "@");
                ASSERT_TRUE(answer);
                // The answer writes the field name in lower case whatever the request used.
                if (answer->bytes.rfind("@Disco^name^", 0) == 0)
                    return;
            }
        }
        FAIL() << "the newcomer was not answered";
    }

    const QuillonTest::TestLan::Host* deviceHost = nullptr;
    // Declared before the device, as is the change sink below, because the device calls both and
    // must be gone before they are.
    LogLines logs;
    Approving approving;
    std::unique_ptr<CVexlink3DLL> device;
};

} // namespace

TEST_P(HostilePeerTest, TheBoundHoldsItIsLoggedOnceAndOthersAreServed)
{
    switch (GetParam()) {
    case Row::DiscoveryFlood: {
        // One request naming a fact 1,550 times draws it once.
        std::string amplifier = "Disco";
        // The request comes to 7,756 bytes: 5 for the word, 1,550 * 5 for the fields and 1 for the
        // line feed.
        for (int i = 0; i < 1550; ++i)
            amplifier += "^Guid";
        {
            Vexlink3Test::UdpProbe probe;
            probe.SendTo(Address(), amplifier + "\n");
            const auto answer = ReceiveReply(probe, "@Disco^guid^");
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->bytes.rfind("@Disco^guid^", 0), 0u);
            // A guid is 36 characters as text, so the whole answer is 13 + 36 = 49 bytes.
            EXPECT_EQ(answer->bytes.size(), std::string("@Disco^guid^\n").size() + 36);
        }

        // 3,000 requests from 100 senders, each with an answer waiting.
        const std::string batch = testing::TempDir() + "/addresses";
        {
            // The inner scope closes the file, so its lines are written out before the ip command
            // reads them.
            std::ofstream file(batch);
            for (int host = 100; host < 200; ++host)
                file << "addr add 10.77.0." << host << "/24 dev qlan0\n";
        }
        ASSERT_EQ(QuillonTest::runCommand({ "ip", "-batch", batch }), 0);
        std::vector<std::unique_ptr<Vexlink3Test::UdpProbe>> senders;
        for (int host = 100; host < 200; ++host)
            senders.push_back(std::make_unique<Vexlink3Test::UdpProbe>(("10.77.0." + std::to_string(host)).c_str(), 0));
        for (int round = 0; round < 30; ++round) {
            for (const auto& sender : senders)
                sender->SendTo(Address(), "Disco^Guid^IP\n");
        }
        ASSERT_TRUE(logs.WaitFor("Discovery answers dropped: more than 64 wait to be sent."));
        // The pending answers belong to the io thread, so they are counted there.
        EXPECT_LE(OnIoThread([this] { return Runner().GetDiscoResponder()->GetPendingCount(); }), 64u);
        ExpectDiscoveryAnswered();
        EXPECT_EQ(logs.Count("Discovery answers dropped"), 1u);
        break;
    }
    case Row::PeerThatNeverReads: {
        // Together the answers come to more than 12 MiB, far beyond what the socket buffers and
        // the send queue can take in.
        std::string requests;
        for (int i = 0; i < 100; ++i)
            requests += "Get^/Node/Big\n";
        // Coming back to be cut off again adds no line: the log is the
        // peer's to fill otherwise.
        Ends ends(Runtime());
        for (std::size_t time = 1; time <= 3; ++time) {
            // A small receive buffer makes the connection back up early, so the answers gather in
            // the device's own queue.
            Client silent(Address(), 4096);
            ASSERT_TRUE(silent.IsConnected());
            ASSERT_TRUE(silent.Write(requests));
            // Read only once cut off: reading would drain what waits for it.
            ASSERT_TRUE(ends.WaitFor(time)) << time;
            EXPECT_TRUE(silent.WaitForClose()) << time;
        }
        ASSERT_TRUE(logs.WaitFor("Connection with 10.77.0.1:"));
        // The peak covers all three rounds. Staying at or below the limit shows that the
        // connection is cut before the queue grows past it.
        EXPECT_LE(Runtime().GetSendQueuePeak(), SendQueueLimit);
        EXPECT_EQ(logs.Count("Connection with 10.77.0.1:"), 1u);
        // Counted without the address as well, to rule out a line about another peer.
        EXPECT_EQ(logs.Count("Connection with"), 1u);
        ExpectAFreshClientAnswered();
        break;
    }
    case Row::SubscriberThatNeverAnswers: {
        Client silent(Address());
        ASSERT_TRUE(silent.Write("Ack^Off\nSubscribe^/Node/Gain\n"));
        // Both replies are read before the changes begin, so the subscription is in place when the
        // first Set arrives.
        EXPECT_EQ(silent.ReadUntil("@Ack^"), "@Ack^Off");
        EXPECT_EQ(silent.ReadUntil("@Subscribe^"), "@Subscribe^/Node/Gain");
        // Another client's changes publish to the silent one, which answers
        // none: its requests pile up to the bound.
        Client changer(Address());
        std::string sets;
        // The first publication is in flight and the later ones are held. To pass 64 KiB, 4,000
        // requests need to average just 17 bytes, as 65,536 / 4,000 is about 16.4.
        const int count = 4000;
        for (int i = 0; i < count; ++i)
            sets += "Set^/Node/Gain^" + std::to_string(i) + "\n";
        ASSERT_TRUE(changer.Write(sets));
        // Each Set must get its reply, so cutting off the subscriber may not cost the changing
        // client anything.
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(changer.ReadUntil("@Set^")) << i;
        ASSERT_TRUE(logs.WaitFor("Connection with 10.77.0.1:"));
        EXPECT_LE(CommandQueue::GetHeldBytesPeak(), HeldLimit);
        EXPECT_EQ(logs.Count("Connection with"), 1u);
        EXPECT_NE(logs.Count("Connection with 10.77.0.1:"), 0u);
        EXPECT_TRUE(silent.WaitForClose());
        ASSERT_TRUE(changer.Write("Get^/Node/Gain\n"));
        // The last value set is 3999, and it must have stayed in place after the subscriber was
        // cut off.
        EXPECT_EQ(changer.ReadUntil("@Get^"), "@Get^/Node/Gain^^" + std::to_string(count - 1));
        ExpectAFreshClientAnswered();
        break;
    }
    case Row::BinaryBlockByDatagram:
    case Row::TextBlockByDatagram: {
        const bool binary = GetParam() == Row::BinaryBlockByDatagram;
        Vexlink3Test::UdpProbe probe;
        // Announces a block of 16,000,000 bytes and sends none of it, so the datagram ends with
        // the block unfinished.
        probe.SendTo(Address(), std::string(binary ? "BinaryBlock" : "TextBlock") + "^Begin^16000000\n");
        ASSERT_TRUE(logs.WaitFor("Datagram from 10.77.0.1: unfinished "));
        const ConnectionHandle udp = Runtime().GetUdpHandle();
        // Datagrams share one handle whoever sends them, so a block mode left on by one sender
        // would swallow the lines of the next. The handle must be back in line mode with no binary
        // data expected.
        EXPECT_TRUE(OnIoThread([&] {
            VexlinkLibraryOwner& owner = *Runner().GetOwner();
            return owner.IsLineMode(udp) && !owner.IsBinaryPending(udp);
        }));
        ExpectDiscoveryAnswered();
        EXPECT_EQ(logs.Count("Datagram from"), 1u);
        ExpectAFreshClientAnswered();
        break;
    }
    case Row::SubscribeByDatagram: {
        Vexlink3Test::UdpProbe probe;
        probe.SendTo(Address(), "Subscribe^/Node/Gain\n");
        const auto refused = ReceiveReply(probe, "@Error^");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->bytes, "@Error^Subscribe^/Node/Gain^Subscriptions need a connection.\n");
        EXPECT_EQ(refused->destination, "10.77.0.1"); // to the sender alone
        // The runner's change sink is its subscription service; the cast gives access to the
        // table, which must hold nothing for the datagram handle.
        auto* subscriptions = dynamic_cast<SubscriptionService*>(Runner().GetChangeSink());
        ASSERT_NE(subscriptions, nullptr);
        EXPECT_TRUE(subscriptions->GetTable().ListConnection(Runtime().GetUdpHandle()).empty());
        ExpectDiscoveryAnswered();
        ExpectAFreshClientAnswered();
        break;
    }
    case Row::IdleConnections: {
        Ends ends(Runtime());
        auto wellBehaved = std::make_unique<Client>(Address());
        ASSERT_TRUE(wellBehaved->Write("Get^/Node/Gain\n"));
        // Waiting for the answer makes sure this client has its place before the crowd connects.
        ASSERT_TRUE(wellBehaved->ReadUntil("@Get^"));
        std::vector<std::unique_ptr<Client>> idle;
        for (std::size_t i = 0; i < 40; ++i)
            idle.push_back(std::make_unique<Client>(Address()));
        // Past the bound each newcomer is closed at once.
        std::size_t refused = 0;
        // One place is taken, so the first seven idle clients fill the bound of 8. Those from
        // index 7 on are refused, which makes 40 - 7 = 33.
        for (std::size_t i = ConnectionLimit - 1; i < idle.size(); ++i)
            refused += idle[i]->WaitForClose() ? 1 : 0;
        EXPECT_EQ(refused, idle.size() - (ConnectionLimit - 1));
        EXPECT_LE(Runtime().GetConnections().size(), ConnectionLimit);
        EXPECT_TRUE(logs.WaitFor("Connection from 10.77.0.1:"));
        EXPECT_EQ(logs.Count("Connection from"), 1u);
        ASSERT_TRUE(wellBehaved->Write("Get^/Node/Gain\n"));
        EXPECT_TRUE(wellBehaved->ReadUntil("@Get^"));
        // Once the idle ones go, a newcomer is served at once.
        idle.clear();
        // A place becomes free when the device notices the close, not when the client calls it, so
        // the seven ends are awaited before the newcomer connects.
        ASSERT_TRUE(ends.WaitFor(ConnectionLimit - 1));
        ExpectAFreshClientAnswered();
        break;
    }
    }
}

// A new row has to be added here too, besides the enumeration, the names and the switch, or it
// will not run.
INSTANTIATE_TEST_SUITE_P(Rows, HostilePeerTest,
    ::testing::Values(Row::DiscoveryFlood, Row::PeerThatNeverReads, Row::SubscriberThatNeverAnswers,
        Row::BinaryBlockByDatagram, Row::TextBlockByDatagram, Row::SubscribeByDatagram, Row::IdleConnections),
    Name);
