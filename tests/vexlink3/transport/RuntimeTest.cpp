/*
 * Drives the runtime over real loopback sockets and checks what it reports about connections,
 * received bytes, sends, stopping and its listening ports. A fixture builds one unstarted runtime
 * with a RuntimeEvents observer; a test starts it, acts through a Peer or the runtime's own calls,
 * and waits for the recorded events before checking them. The events are recorded on the runtime's
 * io thread, so a check comes after a wait for the matching count. Tests that need a console port
 * build a runtime of their own.
 */
#include "transport/VexlinkLibraryImpl.h"

#include "../support/Addresses.h"
#include "../support/Peer.h"
#include "../support/RuntimeEvents.h"
#include "NetworkSandbox.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace Vexlink3;
using boost::asio::ip::tcp;
using Vexlink3Test::Port;
using Vexlink3Test::RuntimeEvents;

namespace {

constexpr std::uint16_t ConsolePort = 2323;

// Gives the support class a default port, the one StartOnLoopback listens on.
class Peer : public Vexlink3Test::Peer
{
public:
    explicit Peer(std::uint16_t port = Port)
        : Vexlink3Test::Peer(port)
    { }
};

// The runtime is created but not started, so that each test chooses the moment, the mask and what
// is in the way.
class RuntimeTest : public QuillonTest::NetworkTest
{
protected:
    void SetUp() override
    {
        QuillonTest::NetworkTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it is asked for
        // here. The runtime then stays null, which TearDown allows for.
        if (HasFatalFailure())
            return;
        RuntimeOptions options;
        options.consolePort = 0;
        // Records the pauses the runtime asks for instead of sleeping, which keeps Stop quick and
        // lets tests check the pauses.
        options.wait = [this](std::chrono::milliseconds pause) { pauses.push_back(pause); };
        runtime.reset(new VexlinkLibraryImpl(options));
        // Connected before any start, so the first result cannot be missed.
        events = std::make_unique<RuntimeEvents>(*runtime);
    }

    void TearDown() override
    {
        // Ends the deliveries while the observer still exists: events is declared after runtime
        // and so is destroyed before it. The pointer is null after a failed set-up or when a test
        // gave the runtime away.
        if (runtime)
            runtime->Stop();
    }

    // 0x7F000001 is 127.0.0.1. The default mask opens the TCP server without the console or UDP.
    bool StartOnLoopback(int mask = TransportTcp) { return runtime->Start(NetworkInfo(0x7F000001u, Port), mask); }

    // Everything the io thread had queued has run.
    void Drain()
    {
        // The promise is on the stack, so the wait must not be left early. Calling this from the
        // io thread would make that thread wait for itself.
        std::promise<void> done;
        boost::asio::post(runtime->GetIoService(), [&done] { done.set_value(); });
        done.get_future().wait();
    }

    std::vector<std::chrono::milliseconds> pauses;
    std::unique_ptr<VexlinkLibraryImpl> runtime;
    std::unique_ptr<RuntimeEvents> events;
};

} // namespace

TEST_F(RuntimeTest, AcceptGivesOneConnectedResultWithBothEndpoints)
{
    ASSERT_TRUE(StartOnLoopback());
    Peer peer;
    ASSERT_TRUE(events->WaitFor([&] { return events->results.size() == 1; }));
    // A reference taken without the lock holds only while no further result comes, as a push_back
    // may move the vector. One connection gives one result here; otherwise Result() makes a copy.
    const ConnectionResult& result = events->results[0];
    EXPECT_TRUE(result.connected);
    EXPECT_FALSE(result.error.IsSet());
    EXPECT_EQ(result.remote.GetIPAddress(), 0x7F000001u);
    // The port seen as remote by the runtime is the peer's own local port.
    EXPECT_EQ(result.remote.GetPort(), peer.socket().local_endpoint().port());
    EXPECT_EQ(result.local.GetPort(), Port);
    EXPECT_TRUE(runtime->IsStreamConnection(result.connection));
    EXPECT_EQ(runtime->GetConnections().size(), 1u);
    EXPECT_EQ(runtime->GetVersion(), "03.00.00");
}

TEST_F(RuntimeTest, FailedConnectionsGiveTwoResultsAndLeaveTheMap)
{
    ASSERT_TRUE(StartOnLoopback());
    // The first address is reached but nothing listens on port 3805; the second is a name that
    // does not resolve. Both ways of failing must look the same to an observer.
    for (const char* address : { "127.0.0.1", "x.y" }) {
        // Results pile up over the loop: the first round waits for 2, the second for 4.
        const std::size_t before = events->ResultCount();
        const ConnectionHandle handle = runtime->Connect(address, 3805);
        ASSERT_TRUE(events->WaitFor([&] { return events->results.size() == before + 2; })) << address;
        const ConnectionResult& first = events->results[before];
        const ConnectionResult& second = events->results[before + 1];
        EXPECT_EQ(first.connection, handle);
        EXPECT_FALSE(first.connected);
        // The two results differ only in the error: the first has none, the second carries the
        // reason.
        EXPECT_FALSE(first.error.IsSet()) << address;
        EXPECT_EQ(second.connection, handle);
        EXPECT_FALSE(second.connected);
        EXPECT_TRUE(second.error.GetError().has_value()) << address;
        EXPECT_FALSE(runtime->IsStreamConnection(handle)) << address;
    }
}

TEST_F(RuntimeTest, OutgoingConnectionIsAStreamAtOnceAndConnects)
{
    ASSERT_TRUE(StartOnLoopback());
    const ConnectionHandle handle = runtime->Connect("127.0.0.1", Port);
    // Checked before any wait, since the handle must be known as a stream while the connection is
    // still being made.
    EXPECT_TRUE(runtime->IsStreamConnection(handle));
    // The runtime accepts its own connection: two connected results.
    ASSERT_TRUE(events->WaitFor([&] { return events->results.size() == 2; }));
    // The outgoing and the accepted result may come in either order, so the outgoing one is picked
    // by its handle.
    bool outgoingSeen = false;
    for (const ConnectionResult& result : events->results) {
        EXPECT_TRUE(result.connected);
        if (result.connection == handle) {
            outgoingSeen = true;
            EXPECT_EQ(result.remote.GetPort(), Port);
            // An outgoing connection reports 0 as its local port, unlike an accepted one, which
            // reports the listening port.
            EXPECT_EQ(result.local.GetPort(), 0);
        }
    }
    EXPECT_TRUE(outgoingSeen);
}

TEST_F(RuntimeTest, UnconsumedBytesAreOfferedAgainWithTheNewOnes)
{
    ASSERT_TRUE(StartOnLoopback());
    std::atomic<int> calls { 0 };
    // Set before the peer connects, because the observer reads it on the io thread. The second
    // call sees the four bytes abcd and returns 9, more than there are.
    events->consume = [&calls](const Packet& packet) {
        // Takes nothing the first time, everything the second.
        return ++calls == 1 ? 0 : static_cast<std::int32_t>(packet.bytes.size() + 5);
    };
    Peer peer;
    peer.Write("ab");
    // Without this wait, TCP could deliver both writes as one packet and nothing would be offered
    // twice.
    ASSERT_TRUE(events->WaitFor([&] { return events->offers.size() == 1; }));
    peer.Write("cd");
    ASSERT_TRUE(events->WaitFor([&] { return events->offers.size() == 2; }));
    EXPECT_EQ(events->offers[1].bytes, "abcd");
    // Of abcd, the first two bytes were in the earlier offer.
    EXPECT_EQ(events->offers[1].alreadyOffered, 2u);
    EXPECT_TRUE(events->offers[1].isStream);
    peer.Write("e");
    ASSERT_TRUE(events->WaitFor([&] { return events->offers.size() == 3; }));
    EXPECT_EQ(events->offers[2].bytes, "e"); // more than pending dropped it all, no more
}

TEST_F(RuntimeTest, SendsFromTwoThreadsArriveWholeAndInOrder)
{
    ASSERT_TRUE(StartOnLoopback());
    Peer peer;
    ASSERT_TRUE(events->WaitFor([&] { return events->results.size() == 1; }));
    const ConnectionHandle handle = events->results[0].connection;
    constexpr int Count = 500;
    auto sender = [&](char tag) {
        for (int i = 0; i < Count; ++i) {
            const std::string line = std::string(1, tag) + std::to_string(i) + std::string(100, tag) + "\n";
            runtime->Send(handle, std::vector<std::uint8_t>(line.begin(), line.end()));
        }
    };
    std::thread a(sender, 'A');
    std::thread b(sender, 'B');
    a.join();
    b.join();
    // Only the order within a thread is fixed, so each has its own counter and the two may mix
    // freely.
    int nextA = 0;
    int nextB = 0;
    for (int i = 0; i < 2 * Count; ++i) {
        const std::string line = peer.ReadLine();
        // For number 12 the length must be 1 + 2 + 100 = 103; a torn or merged line fails here.
        ASSERT_EQ(line.size(), 1 + std::to_string(line[0] == 'A' ? nextA : nextB).size() + 100) << line;
        int& next = line[0] == 'A' ? nextA : nextB;
        // Drops the tag and the hundred filling letters: 103 - 101 leaves the two digits.
        EXPECT_EQ(line.substr(1, line.size() - 101), std::to_string(next));
        ++next;
    }
    EXPECT_EQ(nextA, Count);
    EXPECT_EQ(nextB, Count);
}

TEST_F(RuntimeTest, LinesBeyondWhatTheSystemTakesAtOnceArriveWholeAndInOrder)
{
    // Sixteen megabytes to a peer that does not read yet: writes from this
    // thread are cut short by full buffers and the rest must wait its turn.
    ASSERT_TRUE(StartOnLoopback());
    Peer peer;
    ASSERT_TRUE(events->WaitFor([&] { return events->results.size() == 1; }));
    const ConnectionHandle handle = events->results[0].connection;
    constexpr int Count = 64;
    // Half of the 64 lines have this size, 32 times 512 KiB. The three-letter lines between them
    // would overtake a half-written long one if they did not queue behind it.
    constexpr std::size_t Large = 512 * 1024;
    auto lineOf = [](int i) {
        const char tag = static_cast<char>('a' + i % 26);
        return std::to_string(i) + std::string(i % 2 == 0 ? Large : 3, tag) + "\n";
    };
    for (int i = 0; i < Count; ++i) {
        const std::string line = lineOf(i);
        runtime->Send(handle, std::vector<std::uint8_t>(line.begin(), line.end()));
    }
    // Reading starts only after the last Send, so a Send that waited for the peer to read would
    // hang the test in the loop above.
    for (int i = 0; i < Count; ++i) {
        const std::string expected = lineOf(i);
        const std::string line = peer.ReadLine();
        ASSERT_EQ(line.size(), expected.size() - 1) << "line " << i;
        // Compared as a boolean so that a failure does not print half a megabyte of text.
        ASSERT_TRUE(line == expected.substr(0, expected.size() - 1)) << "line " << i;
    }
}

TEST_F(RuntimeTest, PeerCloseGivesOneResultAndTheHandleLeaves)
{
    ASSERT_TRUE(StartOnLoopback());
    {
        Peer peer;
        ASSERT_TRUE(events->WaitFor([&] { return events->results.size() == 1; }));
        peer.Close();
    }
    ASSERT_TRUE(events->WaitFor([&] { return events->results.size() == 2; }));
    EXPECT_FALSE(events->results[1].connected);
    EXPECT_TRUE(events->results[1].error.GetError().has_value());
    // The result can be seen before the io thread has finished with the connection. After the
    // drain the handle must be gone, and a second result for the same close would have been
    // counted.
    Drain();
    EXPECT_TRUE(runtime->GetConnections().empty());
    EXPECT_FALSE(runtime->IsStreamConnection(events->results[1].connection));
    EXPECT_EQ(events->ResultCount(), 2u);
}

TEST_F(RuntimeTest, StopCallsTheCallbackPerConnectionAndClosesThem)
{
    ASSERT_TRUE(StartOnLoopback());
    Peer one;
    Peer two;
    Peer three;
    ASSERT_TRUE(events->WaitFor([&] { return events->results.size() == 3; }));
    std::vector<ConnectionHandle> called;
    // The vector needs no lock, as it is read only once Stop has returned.
    runtime->Stop([&called](ConnectionHandle handle) { called.push_back(handle); });
    EXPECT_EQ(called.size(), 3u);
    ASSERT_FALSE(pauses.empty());
    EXPECT_EQ(pauses.front(), std::chrono::milliseconds(100));
    EXPECT_LE(pauses.size(), 101u); // the wait for the map is capped
    // Three connected results and three ends: Stop reports each connection's end before it
    // returns.
    EXPECT_EQ(events->ResultCount(), 6u);
    // The peers see the end.
    boost::system::error_code error;
    char byte;
    // Nothing was ever sent to this peer, so the blocking read can only return with an error once
    // the connection closes.
    one.socket().read_some(boost::asio::buffer(&byte, 1), error);
    EXPECT_TRUE(error);
}

TEST_F(RuntimeTest, StopWhenNeverStartedDoesNothing)
{
    bool called = false;
    runtime->Stop([&called](ConnectionHandle) { called = true; });
    EXPECT_FALSE(called);
    // Shows that Stop returned before its pauses, not merely that it had no connection to name.
    EXPECT_TRUE(pauses.empty());
}

TEST_F(RuntimeTest, StartWhenStartedKeepsTheFirstEndpoint)
{
    ASSERT_TRUE(StartOnLoopback());
    // A second Start reports success but changes nothing: the new port and the wider mask are both
    // ignored.
    EXPECT_TRUE(runtime->Start(NetworkInfo(0x7F000001u, 4000), TransportAll));
    EXPECT_EQ(runtime->GetNetworkInfo().GetPort(), Port);
    Peer peer(Port);
    // Peer connects in its constructor, which throws as nothing listens on port 4000.
    EXPECT_THROW(Peer other(4000), boost::system::system_error);
}

TEST_F(RuntimeTest, TakenMainPortFailsEveryStart)
{
    boost::asio::io_context io;
    tcp::acceptor taken(io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), Port));
    EXPECT_FALSE(StartOnLoopback());
    // The port is free from here on, and still the next Start fails: a runtime whose start failed
    // once does not recover.
    taken.close();
    EXPECT_FALSE(StartOnLoopback());
    // Emptying the pointer makes TearDown skip Stop and keeps the fixture from deleting the object
    // itself.
    runtime.release()->Release(); // joins the thread of the failed start
}

TEST_F(RuntimeTest, StartsAgainAfterStop)
{
    ASSERT_TRUE(StartOnLoopback());
    // No peer connected in the first run, so the result awaited below belongs to the second, which
    // also shows that the port was given back.
    runtime->Stop();
    ASSERT_TRUE(StartOnLoopback());
    Peer peer;
    ASSERT_TRUE(events->WaitFor([&] { return !events->results.empty(); }));
    EXPECT_TRUE(events->Result(0).connected);
}

TEST_F(RuntimeTest, FramingErrorFromTheObserverEndsThatConnection)
{
    ASSERT_TRUE(StartOnLoopback());
    // Thrown on the io thread from inside the packet signal. The runtime has to catch it, end this
    // connection and pass the text on as the result's error; the observer's lock is released as
    // the exception leaves.
    events->consume = [](const Packet&) -> std::int32_t { throw std::runtime_error("Line longer than 1 MiB."); };
    Peer peer;
    peer.Write("x");
    ASSERT_TRUE(events->WaitFor([&] { return events->results.size() == 2; }));
    EXPECT_FALSE(events->results[1].connected);
    // The error's text form adds a newline after the message.
    EXPECT_EQ(events->results[1].error.ToString(), "Line longer than 1 MiB.\n");
}

TEST_F(RuntimeTest, DisconnectAfterDeliveryClosesOnceTheDeliveryReturns)
{
    ASSERT_TRUE(StartOnLoopback());
    Peer peer;
    ASSERT_TRUE(events->WaitFor([&] { return events->results.size() == 1; }));
    const ConnectionHandle handle = events->results[0].connection;
    // Runs inside OnSignal with the observer's mutex held. Ending the connection right here would
    // emit its result on the same thread and lock that mutex twice, so the close has to wait until
    // the delivery returns.
    events->consume = [this, handle](const Packet& packet) {
        runtime->DisconnectAfterDelivery(handle);
        return static_cast<std::int32_t>(packet.bytes.size());
    };
    peer.Write("Goodbye\n");
    ASSERT_TRUE(events->WaitFor([&] { return events->results.size() == 2; }));
    EXPECT_FALSE(events->results[1].connected);
}

// The runner's pattern: its own lock around sends on one thread, and the same
// lock in its observer of connection ends on the io thread.
TEST_F(RuntimeTest, SendingWhileTheIoThreadDisconnectsDoesNotDeadlock)
{
    ASSERT_TRUE(StartOnLoopback());
    std::mutex runnerLock;
    struct Observer : ISignalObserver<ConnectionResult>
    {
        std::mutex* lock;
        void OnSignal(ConnectionResult&) override { std::lock_guard<std::mutex> hold(*lock); }
    } observer;
    observer.lock = &runnerLock;
    // If the runtime held a lock of its own while emitting, and Send needed it, each thread would
    // wait for the lock the other holds.
    const SignalConnection observing = runtime->GetConnectionSignal().Connect(&observer);
    // The clash depends on timing, hence twenty rounds. Each adds a connect and an end, so round 3
    // waits for 7 results and then 8.
    for (int round = 0; round < 20; ++round) {
        Peer peer;
        ASSERT_TRUE(events->WaitFor([&] { return events->results.size() == std::size_t(2 * round + 1); }));
        const ConnectionHandle handle = events->results.back().connection;
        std::atomic<bool> stop { false };
        std::thread application([&] {
            const std::vector<std::uint8_t> line { 'G', 'e', 't', '\n' };
            // Sending goes on until the end was seen, so Send is also called with a handle that
            // has just been closed.
            while (!stop) {
                {
                    std::lock_guard<std::mutex> hold(runnerLock);
                    runtime->Send(handle, line);
                }
                std::this_thread::yield(); // lets the io thread's observer have the lock
            }
        });
        // Posted so that the disconnect, and the result it causes, come from the io thread and not
        // from this one.
        boost::asio::post(runtime->GetIoService(), [this, handle] { runtime->Disconnect(handle); });
        const bool ended = events->WaitFor([&] { return events->results.size() == std::size_t(2 * round + 2); });
        // The thread must be joined before the scope is left, as destroying a joinable thread ends
        // the program. The check on ended therefore comes afterwards.
        stop = true;
        application.join();
        EXPECT_TRUE(ended);
        // A missing end would put the counts of the later rounds out of step.
        if (!ended)
            break;
    }
    // The observer lives on this stack: no emission may still be reaching it.
    runtime->GetConnectionSignal().Disconnect(observing);
    Drain();
}

TEST_F(RuntimeTest, MaskTable)
{
    struct Case
    {
        const char* text;
        int mask;
        bool main;
        bool console;
        bool udp;
    };
    // Bit 1 opens UDP, bit 2 the main server and bit 4 the console. The last row shows that 4
    // brings the main server with it although bit 2 is clear; it has no text, so only its mask is
    // tried.
    const Case cases[] = {
        { "udp", 1, false, false, true },
        { "TCP", 2, true, false, false },
        { "*", 7, true, true, true },
        { nullptr, 4, true, true, false },
    };
    for (const Case& c : cases) {
        if (c.text != nullptr) {
            EXPECT_EQ(ParseTransportMask(c.text), c.mask);
        }
        RuntimeOptions options;
        options.consolePort = ConsolePort;
        options.wait = [](std::chrono::milliseconds) {};
        // The fixture's own runtime is never started here, so the ports are free for this one.
        VexlinkLibraryImpl masked(options);
        ASSERT_TRUE(masked.Start(NetworkInfo(0x7F000001u, Port), c.mask)) << c.mask;
        boost::asio::io_context io;
        // A completed connect is enough to prove a listener; the probe socket closes when the
        // lambda returns.
        auto accepts = [&io](std::uint16_t port) {
            tcp::socket probe(io);
            boost::system::error_code error;
            probe.connect(tcp::endpoint(boost::asio::ip::address_v4::loopback(), port), error);
            return !error;
        };
        EXPECT_EQ(accepts(Port), c.main) << c.mask;
        EXPECT_EQ(accepts(ConsolePort), c.console) << c.mask;
        EXPECT_EQ(masked.IsConsoleOpen(), c.console) << c.mask;
        // A port held by the runtime's UDP socket cannot be bound without reuse.
        boost::asio::ip::udp::socket udp(io, boost::asio::ip::udp::v4());
        boost::system::error_code bindError;
        // Binding to every address also collides with a socket held on loopback alone.
        udp.bind(boost::asio::ip::udp::endpoint(boost::asio::ip::address_v4::any(), Port), bindError);
        EXPECT_EQ(static_cast<bool>(bindError), c.udp) << c.mask;
        // Frees the ports for the next row.
        masked.Stop();
    }
}

TEST_F(RuntimeTest, ConsoleListensOnLoopbackOnlyAndATakenPortIsReported)
{
    boost::asio::io_context io;
    // Taken on loopback only, which is where the console wants to listen, so the two collide even
    // though the main server uses every address.
    tcp::acceptor taken(io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), ConsolePort));
    RuntimeOptions options;
    options.consolePort = ConsolePort;
    options.wait = [](std::chrono::milliseconds) {};
    VexlinkLibraryImpl withConsole(options);
    // The main server on every address; the console stays closed.
    EXPECT_TRUE(withConsole.Start(NetworkInfo(0, Port), TransportAll));
    // Unlike a taken main port, a taken console port does not fail the start; IsConsoleOpen is how
    // a caller learns of it.
    EXPECT_FALSE(withConsole.IsConsoleOpen());
    withConsole.Stop();
    taken.close();
    // The same runtime tries the console again on a new start, and now the port is free.
    ASSERT_TRUE(withConsole.Start(NetworkInfo(0, Port), TransportAll));
    EXPECT_TRUE(withConsole.IsConsoleOpen());
    EXPECT_EQ(withConsole.GetConsolePort(), ConsolePort);
    withConsole.Stop();
}
