/*
 * Runs a simulated loudspeaker and a client on two hosts of a test LAN and checks the traffic
 * between them in both directions. Discovery leads to a connection, whose handle the tests wait
 * for before they send commands or close the client; answers come back as text lines through
 * signals. Lines and handles are stored under a mutex, and the test thread sleeps on a condition
 * variable until the one it needs is there. The waits have no time limit, so each expected line
 * must come for a test to go on.
 */
#include "SimulatedLoudspeaker.h"
#include "entry/CVexlink3DLL.h"

#include "../support/FakeApplication.h"
#include "../support/LanTest.h"

#include <gtest/gtest.h>

#include <condition_variable>

using namespace Vexlink3;

namespace {

const std::uint32_t LanMask = 0xFFFFFF00u;

// Every line that reaches the signals it observes, with a wait for one.
class LineRecorder : public ISignalObserver<MessageSignalData>
{
public:
    void OnSignal(MessageSignalData& data) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(data.GetText());
        m_changed.notify_all();
    }
    // The first line starting with the prefix, once one has arrived.
    std::string WaitFor(const std::string& prefix)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        std::string found;
        // The condition is tested before sleeping, so a line that came before the call is found
        // too. Lines are kept and searched from the oldest: a second wait for "@Set^" would give
        // the first Set reply again, so a later one needs a longer prefix.
        m_changed.wait(lock, [&] {
            for (const std::string& line : m_lines) {
                // Searching backwards from position 0 can match only at the start of the line.
                if (line.rfind(prefix, 0) == 0) {
                    found = line;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    // Called on the test thread, as Leave is, so m_connections is used without the lock.
    void Observe(Signal<MessageSignalData>* signal) { m_connections.push_back(signal->Connect(this)); }
    void Leave()
    {
        for (const SignalConnection& connection : m_connections)
            connection.Disconnect();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
    std::vector<SignalConnection> m_connections;
};

// The fake application, told when a node's connection comes up.
class Application : public Vexlink3Test::FakeApplication
{
public:
    void OnNodeDiscovered(ConnectionHandle connection) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nodes.push_back(connection);
        m_changed.notify_all();
    }
    ConnectionHandle WaitForNode()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_nodes.empty(); });
        // The handle stays in the list, so a further call returns the same one without waiting.
        return m_nodes.front();
    }
    std::size_t Nodes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nodes.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<ConnectionHandle> m_nodes;
};

// The simulated loudspeaker and a client with the fake application, each
// in a host of its own on the test LAN.
class EndToEndTest : public Vexlink3Test::LanTest
{
protected:
    void SetUpOnLan() override
    {
        speakerHost = &lan->addHost();
        clientHost = &lan->addHost();
        options.runtime = TestRuntimeOptions();
        // An ASSERT inside the lambda leaves only the lambda, not the set-up, so the first test
        // checks the client and its runner again before it uses them.
        speakerHost->run(
            [&] { ASSERT_TRUE(speaker.Start(ParseIPv4(speakerHost->address()), 3804, LanMask, options)); });
        clientHost->run([&] {
            client = std::make_unique<CVexlink3DLL>(
                nullptr, std::vector<ICommandInterface*>(), &app, nullptr, &app, &app, options);
            client->AddNetwork(ParseIPv4(clientHost->address()), 3804, LanMask);
            ASSERT_TRUE(client->Start(true, &app, &app, &app));
        });
    }
    void TearDown() override
    {
        // Also runs after a test that has already done one or both of these: reset on an empty
        // pointer does nothing, and Stop is then called a second time.
        client.reset();
        speaker.Stop();
    }

    const QuillonTest::TestLan::Host* speakerHost = nullptr;
    const QuillonTest::TestLan::Host* clientHost = nullptr;
    CVexlink3DLL::Options options;
    SimSpeaker::SimulatedLoudspeaker speaker;
    // Declared before the client, which is given its address, so that it is destroyed after it.
    Application app;
    std::unique_ptr<CVexlink3DLL> client;
};

} // namespace

TEST_F(EndToEndTest, TheApplicationFindsTheLoudspeakerAndDrivesIt)
{
    ASSERT_TRUE(client && client->GetClientRunner());
    IVexlinkMessageSignals& signals = *client->GetClientRunner()->GetVexlinkMessageSignals();
    IVexlinkCommandResponse& commands = *client->GetClientRunner()->GetVexlinkCommandResponse();
    LineRecorder replies;
    for (Signal<MessageSignalData>* signal :
        { signals.GetGetSignal(), signals.GetSetSignal(), signals.GetLocateSignal(), signals.GetGoodbyeSignal(),
            signals.GetMetersSignal(), signals.GetSyncSignal(), signals.GetEnterFirmwareUpdateModeSignal() })
        replies.Observe(signal);

    const ConnectionHandle node = app.WaitForNode();
    ConnectionGuid guid;
    ConnectionGuid::Parse(SimSpeaker::Identity().guid, guid);
    // Looking the node up by its GUID must lead to the same connection that the application was
    // told of.
    EXPECT_EQ(client->GetConnectionContext(guid).connection.connection, node);

    const std::string gain = "/Node/Output Gain/Channel_1_Gain";
    client->StartPolling(guid, &gain);
    EXPECT_EQ(replies.WaitFor("@Get^"), "@Get^/Node/Output Gain/Channel_1_Gain^^0.0");
    client->StopPolling(guid, nullptr);

    // Sent without the leading slash: the reply repeats the path as sent, while the loudspeaker's
    // value is read with the slash. Waiting for the reply first makes sure the change has been
    // handled before GetValue looks.
    commands.SendSet(node, "Node/Output Gain/Channel_2_Gain", "-6.0", nullptr);
    EXPECT_EQ(replies.WaitFor("@Set^"), "@Set^Node/Output Gain/Channel_2_Gain^-6.0");
    EXPECT_EQ(speaker.GetValue("/Node/Output Gain/Channel_2_Gain"), "-6.0");
    // A path the loudspeaker does not let change answers the value it holds.
    commands.SendSet(node, "/Node/Info/Serial", "forged", nullptr);
    // The longer prefix skips the Channel_2_Gain reply, which is still recorded and also starts
    // with "@Set^".
    EXPECT_EQ(replies.WaitFor("@Set^/Node/Info"), "@Set^/Node/Info/Serial^SIM-0001");

    commands.SendLocate(node, true);
    // WaitFor returns nothing but a line with this prefix, so what counts here is that a reply
    // arrives; the rest of it is left open.
    EXPECT_EQ(replies.WaitFor("@Locate^").rfind("@Locate^", 0), 0u);
    commands.SendGetMeters(node);
    EXPECT_EQ(replies.WaitFor("@Meters"), "@Meters^-20.0^0^-21.5^0^-30.0^0^-6.0^0");
    commands.SendSync(node, "");
    EXPECT_NE(replies.WaitFor("@Sync^").find("Channel_2_Gain"), std::string::npos);
    commands.SendEnterFirmwareUpdateMode(node);
    EXPECT_EQ(replies.WaitFor("@EnterFirmwareUpdateMode"), "@EnterFirmwareUpdateMode");

    // The loudspeaker's own change reaches the application as a Set reply.
    EXPECT_TRUE(speaker.SetOwnValue("/Node/Output Mute/Channel_1_Mute", "On"));
    EXPECT_EQ(replies.WaitFor("@Set^/Node/Output Mute"), "@Set^/Node/Output Mute/Channel_1_Mute^On");

    // Going away, the loudspeaker says so.
    speaker.Stop();
    EXPECT_EQ(replies.WaitFor("Goodbye"), "Goodbye^Shutdown");
    EXPECT_EQ(app.Nodes(), 1u);
    // The signals come from the client's runner, so the recorder leaves them before the client is
    // destroyed.
    replies.Leave();
    client.reset();
}

TEST_F(EndToEndTest, TheApplicationGoingAwaySaysGoodbyeToTheLoudspeaker)
{
    LineRecorder heard;
    heard.Observe(speaker.GetMessageSignals()->GetGoodbyeSignal());
    // Without a connection there would be nobody for the client to say goodbye to.
    app.WaitForNode();
    client.reset();
    EXPECT_EQ(heard.WaitFor("Goodbye"), "Goodbye^Shutdown");
    // The signal here belongs to the loudspeaker, which is still running, so leaving after the
    // client has gone is in order.
    heard.Leave();
}
