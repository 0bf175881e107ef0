/*
 * Runs the client runner on a live runtime over loopback sockets, against a scripted node it
 * connects to and a peer that connects to it. The fixture attaches the runner and then the waiter
 * to the runtime before starting it, so neither misses a report. ConnectionWaiter lets the test
 * thread block until a given number of connects or closes has been reported. Tear-down goes the
 * other way: timer, callbacks and runner first, the runtime they use last.
 */
#include "client/RunVexlink3.h"
#include "transport/VexlinkLibraryImpl.h"
#include "wire/Messages.h"

#include "../support/Addresses.h"
#include "../support/FakeApplication.h"
#include "../support/Peer.h"
#include "../support/ScriptedNode.h"
#include "NetworkSandbox.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

using namespace Vexlink3;
using Lines = std::vector<std::string>;
using Vexlink3Test::NodeGuid;
using Vexlink3Test::Port;

namespace {

// The node listens on the same loopback address as the runtime, so it needs a port of its own.
constexpr std::uint16_t NodePort = 3900;

// Waits for connection reports; connected after the runner, so a report seen
// here has been handled by the runner.
class ConnectionWaiter : public ISignalObserver<ConnectionResult>
{
public:
    void OnSignal(ConnectionResult& result) override
    {
        // The counts only grow, so a report that arrives before anyone waits is not lost.
        std::lock_guard<std::mutex> lock(m_mutex);
        (result.connected ? m_up : m_down)++;
        m_changed.notify_all();
    }
    void WaitUp(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The count is checked before sleeping and after each wake-up, so an early report returns
        // at once and a spurious wake-up does not. There is no time limit.
        m_changed.wait(lock, [&] { return m_up >= count; });
    }
    void WaitDown(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_down >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_up = 0;
    int m_down = 0;
};

// The client runner with the fake application on a live runtime on
// loopback, its tick running; the clock stands still, so no connection goes
// silent.
class RunnerLiveTest : public QuillonTest::NetworkTest
{
protected:
    void SetUp() override
    {
        QuillonTest::NetworkTest::SetUp();
        if (HasFatalFailure())
            return;
        ConnectionGuid::Parse(NodeGuid, node);
        RuntimeOptions runtimeOptions;
        runtimeOptions.consolePort = 0;
        runtimeOptions.wait = [](std::chrono::milliseconds) {};
        // Held as a raw pointer and given up through Release() in TearDown, once the runner that
        // refers to it is gone.
        runtime = new VexlinkLibraryImpl(runtimeOptions);
        RunVexlink3::Options options;
        options.clock = [] { return 1000.0; };
        runner = std::make_unique<RunVexlink3>(nullptr, *runtime, CVexlink3DLLCallbacks(),
            std::vector<ICommandInterface*>(), &app, &app, &app, &app, &app, options);
        ASSERT_TRUE(runner->GetVexlinkLibraryOwner());
        ASSERT_TRUE(runner->AttachCallbacks(&app));
        ASSERT_TRUE(runner->StartFolderNavigator("127.0.0.1", Port, *runtime));
        waiterConnection = runtime->GetConnectionSignal().Connect(&waiter);
        ASSERT_TRUE(runtime->Start(NetworkInfo(0x7F000001u, Port), TransportTcp));
    }

    void TearDown() override
    {
        // SetUp may have returned early, so both the runner and the runtime can still be null
        // here.
        if (runner) {
            runner->StopTimer();
            app.Detach();
            runner->Stop();
            runner.reset();
        }
        // The waiter is a member of the fixture, so it stops listening before the runtime is
        // released.
        waiterConnection.Disconnect();
        if (runtime)
            runtime->Release();
    }

    // Stands in for a node's discovery answer, pointing at the scripted node's port.
    Disco NodeAnswer()
    {
        Disco disco;
        Message& message = disco;
        message.SetValue("IP", "127.0.0.1");
        message.SetValue("Port", std::to_string(NodePort));
        return disco;
    }

    Vexlink3Test::FakeApplication app;
    ConnectionGuid node;
    VexlinkLibraryImpl* runtime = nullptr;
    std::unique_ptr<RunVexlink3> runner;
    ConnectionWaiter waiter;
    SignalConnection waiterConnection;
};

} // namespace

TEST_F(RunnerLiveTest, ConnectsToANodePollsItAndAsksIncomingPeersWhoTheyAre)
{
    Vexlink3Test::ScriptedNode scripted(NodePort);
    const ConnectionHandle c = runner->ConnectToNode(node, NodeAnswer());
    ASSERT_TRUE(c.IsValid());
    // Found by GUID while still opening: a second answer opens nothing.
    EXPECT_EQ(runner->GetConnectionContext(node).connection.connection, c);
    // After this the runner has handled the connect too, so the connected flag can be checked
    // without a race.
    waiter.WaitUp(1);
    EXPECT_TRUE(runner->GetConnectionContext(node).connection.connected);

    const std::string gain = "/Node/Gain";
    runner->StartPolling(node, &gain);
    // Polling was started once, so three received lines show that the tick repeats the request.
    // The single accept below shows that it uses the connection already open.
    scripted.WaitForLines(3);
    EXPECT_EQ(scripted.Received()[0], "Get^/Node/Gain");
    EXPECT_EQ(scripted.Accepted(), 1);

    Vexlink3Test::Peer incoming(Port);
    EXPECT_EQ(incoming.ReadLine(), "Disco^IP^Port^SubnetMask^Gateway^Dhcp^Guid^Classname^Node");
    // A GUID different from the node's keeps the two connections apart in the registry.
    incoming.Write(std::string("@Disco^Guid^") + "00000000-0000-0000-0000-0000000000ee\n");
    incoming.Write("Goodbye^Shutdown\n");
    EXPECT_TRUE(incoming.WaitForClose());
    // Waits until the close has been handled; of the two contexts only the node's is then left.
    waiter.WaitDown(1);
    EXPECT_EQ(runner->GetConnectionContexts().size(), 1u);
}

TEST_F(RunnerLiveTest, ApplicationThreadWorksWhileConnectionsComeAndGo)
{
    // The node hangs up after every third line: the io thread keeps
    // reporting closes while the application thread works.
    Vexlink3Test::ScriptedNode scripted(NodePort, 3);
    const std::string gain = "/Node/Gain";
    runner->SetPollPeriod(50);
    std::thread application([&] {
        for (int round = 0; round < 200; ++round) {
            // Works on a copy, because the io thread may drop the connection between this lookup
            // and the send.
            const ConnectionContext context = runner->GetConnectionContext(node);
            // No context means that the node has hung up or was never connected, so this round
            // reconnects instead of sending.
            if (context.IsNull())
                runner->ConnectToNode(node, NodeAnswer());
            else
                runner->GetVexlinkCommandResponse()->SendSet(context.connection.connection, gain, "1", nullptr);
            // Even rounds poll the path and odd rounds pass null, so the poll entry keeps changing
            // while closes come in.
            runner->StartPolling(node, round % 2 == 0 ? &gain : nullptr);
            runner->GetConnectionContexts();
            runner->GetPolls();
        }
    });
    application.join();
    scripted.WaitForLines(1);
    runner->SetPollPeriod(0);
    // How often the node is reconnected depends on timing, so only one accept can be relied on.
    EXPECT_GE(scripted.Accepted(), 1);
}
