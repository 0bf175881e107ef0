/*
 * Drives the client runner over a recording library: the tests feed reply lines and connection
 * reports in through the library's signals and read the runner's answers from the recorded lines.
 * Time moves when a test changes the clock value, a tick is a direct call to the timer callback,
 * and the stop waits return at once after noting their length. The fixture creates the library
 * owner, attaches the application and starts the navigator before a test body runs, then takes
 * them down in a fixed order. One request per connection may be in flight, so the tests answer a
 * request before they expect the next to be sent.
 */
#include "client/RunVexlink3.h"
#include "wire/Messages.h"

#include "../support/Addresses.h"
#include "../support/FakeApplication.h"
#include "../support/IoThread.h"
#include "../support/ManualTimerSource.h"
#include "../support/PacketFeeder.h"
#include "../support/RecordingLibrary.h"

#include <gtest/gtest.h>

#include <boost/asio/post.hpp>

#include <atomic>
#include <future>

using namespace Vexlink3;
using Lines = std::vector<std::string>;
using Vexlink3Test::NodeGuid;

namespace {

void Feed(Vexlink3Test::RecordingLibrary& library, ConnectionHandle connection, const std::string& bytes)
{
    Vexlink3Test::FeedSignal(library.GetPacketSignal(), connection, bytes);
}

// The client runner with the fake application on the recording runtime
// (10.0.0.1/24). The clock, the tick and the stop waits move by hand; the
// runtime's io service runs on a thread of its own, as the real one does.
class RunnerTest : public ::testing::Test
{
protected:
    // These checks are EXPECT and not ASSERT because a fatal assertion returns from its function
    // with a value expression, which a constructor does not allow.
    RunnerTest()
    {
        library.Start(NetworkInfo("10.0.0.1", 3804, "255.255.255.0", "10.0.0.254", false, nullptr), 0);
        ConnectionGuid::Parse(NodeGuid, node);
        // The work guard is already built at this point, so run() waits for more work. Without it
        // run() would return on an empty queue and the thread would be over before the first test
        // step.
        ioThread = std::thread([this] { library.GetIoService().run(); });
        RunVexlink3::Options options;
        options.clock = [this] { return now.load(); };
        // Notes the pause and returns without sleeping, so a stop loop runs through its pauses
        // instantly. When onWait is set it runs inside the pause, which lets a test tick in the
        // middle of a stop.
        options.wait = [this](std::chrono::milliseconds pause) {
            waits.push_back(pause.count());
            if (onWait)
                onWait();
        };
        options.timerFactory = [this](IVexlinkLibrary&) {
            auto timer = std::make_unique<Timer>(std::make_unique<Vexlink3Test::ManualTimerSource>(time));
            // Taken before ownership moves out with the return, because Tick needs this timer as
            // the argument of OnTimer. The pointer holds only while the timer exists: once
            // StopTimer has removed it, Tick must not be called.
            tickTimer = timer.get();
            return timer;
        };
        runner = std::make_unique<RunVexlink3>(nullptr, library, CVexlink3DLLCallbacks(),
            std::vector<ICommandInterface*>(), &app, &app, &app, &app, &app, options);
        EXPECT_TRUE(runner->GetVexlinkLibraryOwner());
        EXPECT_TRUE(runner->AttachCallbacks(&app));
        EXPECT_TRUE(runner->StartFolderNavigator("10.0.0.1", 3804, library));
    }
    ~RunnerTest() override
    {
        // As the entry object does: the io thread ends before the runner stops.
        runner->StopTimer();
        // Dropping the guard lets run() return once its queue is empty; with the guard in place
        // the join below would wait forever.
        work.reset();
        ioThread.join();
        app.Detach();
        runner->Stop();
        runner.reset();
    }

    // The tuning is shared by the whole process.
    void TearDown() override
    {
        // Zero brings each setting back to its default; a poll period of 0, for instance, polls on
        // the same ticks as 150. It is done here because TearDown runs before the destructor,
        // while the runner still exists.
        runner->SetPollPeriod(0);
        runner->SetKeepAliveInterval(0);
        runner->SetKeepAliveTimeout(0);
    }

    // Runs the tick on the test's own thread, so its effects are there when this returns. The
    // result is true in normal running and false for a tick that finds a stop pending.
    bool Tick() { return runner->OnTimer(*tickTimer); }

    void Report(ConnectionHandle c, bool connected)
    {
        ConnectionResult result;
        result.connection = c;
        result.connected = connected;
        library.GetConnectionSignal().Emit(result);
    }

    // A client connection to the node, reported up.
    ConnectionHandle ConnectNode()
    {
        Disco disco;
        Message& message = disco;
        message.SetValue("IP", "10.0.0.5");
        message.SetValue("Port", "3804");
        // The handle comes back at once, and the success is reported by hand before a test gets
        // it. Nothing has been sent on such a connection yet, which the counting tests rely on; an
        // incoming connection gets an identity request instead.
        const ConnectionHandle c = runner->ConnectToNode(node, disco);
        Report(c, true);
        return c;
    }

    // Reading does not clear the record, so the count grows over the whole test and is useful as a
    // before and after comparison.
    std::size_t SentCount(ConnectionHandle c) { return library.LinesSentTo(c).size(); }

    // Declared ahead of the work guard, the thread and the manual time, which use its io service.
    // Members are destroyed in reverse order, so the service outlives them.
    Vexlink3Test::RecordingLibrary library;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work { boost::asio::make_work_guard(
        library.GetIoService()) };
    std::thread ioThread;
    std::shared_ptr<Vexlink3Test::ManualTime> time = std::make_shared<Vexlink3Test::ManualTime>(library.GetIoService());
    Timer* tickTimer = nullptr;
    // In seconds. Atomic, so that the io thread may read the clock while the test's thread moves
    // it.
    std::atomic<double> now { 1000 };
    std::vector<long> waits;
    std::function<void()> onWait;
    Vexlink3Test::FakeApplication app;
    ConnectionGuid node;
    std::unique_ptr<RunVexlink3> runner;
};

} // namespace

// A tick stands for 50 ms, and a poll falls on the ticks whose elapsed time is a multiple of the
// period. With 150 that is every third tick; with 120 it is tick 12, since 12 * 50 = 600 = 5 * 120
// is the first time both meet.
TEST_F(RunnerTest, PollsOnTheTicksThePeriodGives)
{
    struct Case
    {
        std::int32_t period;
        std::vector<int> pollingTicks; // within the first 24
    };
    // Zero and negative periods act as 150. A period of 25 polls no more often than 50 does,
    // because there is at most one poll in a tick.
    const Case cases[] = {
        { 150, { 3, 6, 9, 12, 15, 18, 21, 24 } },
        { 0, { 3, 6, 9, 12, 15, 18, 21, 24 } },
        { -20, { 3, 6, 9, 12, 15, 18, 21, 24 } },
        { 120, { 12, 24 } },
        { 50, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24 } },
        { 25, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24 } },
    };
    const ConnectionHandle c = ConnectNode();
    runner->StartPolling(node, nullptr);
    // Mirrors the runner's own counter for the final check. A multiple of 600 ms is a common start
    // for the whole table, as 600 divides by 150, 120, 50 and 25.
    std::uint64_t ticksSoFar = 0;
    for (const Case& step : cases) {
        runner->SetPollPeriod(step.period);
        // Each case starts where the counter stands: skip to a multiple of 600 ms.
        while ((ticksSoFar * 50) % 600 != 0) {
            Tick();
            ++ticksSoFar;
            Feed(library, c, "@Meters\n");
        }
        std::vector<int> polled;
        for (int tick = 1; tick <= 24; ++tick) {
            const std::size_t before = SentCount(c);
            EXPECT_TRUE(Tick());
            ++ticksSoFar;
            if (SentCount(c) != before) {
                polled.push_back(tick);
                EXPECT_EQ(library.LinesSentTo(c).back(), "Meters");
            }
            // Answers after each tick, polled or not. With a request left in flight the next poll
            // would be held in the queue, and its tick would wrongly look silent.
            Feed(library, c, "@Meters\n");
        }
        EXPECT_EQ(polled, step.pollingTicks) << step.period;
    }
    EXPECT_EQ(runner->GetTickCount(), ticksSoFar);
}

TEST_F(RunnerTest, PollsPathsInOrderAndOnlyNodesWithAClientConnection)
{
    const ConnectionHandle c = ConnectNode();
    const std::string gain = "/Node/Gain", mute = "/Node/Mute";
    runner->StartPolling(node, &gain);
    runner->StartPolling(node, &mute);
    ConnectionGuid unknown;
    ConnectionGuid::Parse("00000000-0000-0000-0000-0000000000dd", unknown);
    // This node has no connection, so its path must cause no send and must not disturb the other
    // node's polling.
    runner->StartPolling(unknown, &gain);
    runner->SetPollPeriod(50);
    // A single tick asks for both paths: the request for Gain goes out and the one for Mute is
    // held behind it.
    Tick();
    // One request in flight: the reply releases the next.
    Feed(library, c, "@Get^/Node/Gain^^1\n");
    EXPECT_EQ(library.LinesSentTo(c), (Lines { "Get^/Node/Gain", "Get^/Node/Mute" }));

    // The node's poll entry goes with its connection.
    Report(c, false);
    EXPECT_EQ(runner->GetPolls().count(NodeGuid), 0u);
    // The entry left over is the unknown node's; it had no connection whose loss could remove it.
    EXPECT_EQ(runner->GetPolls().size(), 1u);
}

TEST_F(RunnerTest, PollListChangesAsStartAndStopSay)
{
    using Polls = std::map<std::string, std::vector<std::string>>;
    const std::string a = "A", b = "B", empty;
    struct Case
    {
        const char* name;
        std::function<void(RunVexlink3&, const ConnectionGuid&)> change;
        std::vector<std::string> expected; // the node's list; {"-"}: no entry
    };
    // Each case starts from the list { A, B }. A null path and an empty one both collapse it to a
    // single empty text, which means the meters, and starting A again gives { B, A } without a
    // duplicate.
    const Case cases[] = {
        { "meters replace every path", [&](auto& r, auto& g) { r.StartPolling(g, nullptr); }, { "" } },
        { "empty text is the meters", [&](auto& r, auto& g) { r.StartPolling(g, &empty); }, { "" } },
        { "a path again moves it last", [&](auto& r, auto& g) { r.StartPolling(g, &a); }, { "B", "A" } },
        { "stop a path", [&](auto& r, auto& g) { r.StopPolling(g, &a); }, { "B" } },
        { "stop without a path", [&](auto& r, auto& g) { r.StopPolling(g, nullptr); }, { "-" } },
    };
    for (const Case& step : cases) {
        // Stopping without a path removes the node's whole entry, so nothing carries over from the
        // case before.
        runner->StopPolling(node, nullptr);
        runner->StartPolling(node, &a);
        runner->StartPolling(node, &b);
        step.change(*runner, node);
        const Polls polls = runner->GetPolls();
        const auto entry = polls.find(NodeGuid);
        // The dash tells a missing entry from one that is present with an empty list.
        const std::vector<std::string> list = entry == polls.end() ? std::vector<std::string> { "-" } : entry->second;
        EXPECT_EQ(list, step.expected) << step.name;
    }
    ConnectionGuid other;
    ConnectionGuid::Parse("00000000-0000-0000-0000-0000000000dd", other);
    // Stopping a node that was never polled must not create an entry for it. The last case removed
    // the other node's entry, so the map ends up empty.
    runner->StopPolling(other, &a);
    runner->StopPolling(other, nullptr);
    EXPECT_EQ(runner->GetPolls().size(), 0u);
}

TEST_F(RunnerTest, PausedPollingFreezesTheCounterWhileSweepsGoOn)
{
    const ConnectionHandle c = ConnectNode();
    runner->StartPolling(node, nullptr);
    runner->SetPollingPaused(true);
    // Ten seconds make a keep-alive sweep due. The six ticks that follow would also hold two polls
    // at the default period if polling were not paused.
    now = now + 10;
    for (int i = 0; i < 6; ++i)
        Tick();
    EXPECT_EQ(runner->GetTickCount(), 0u);
    const Lines sent = library.LinesSentTo(c);
    // One line for six ticks, and it is the sweep's Disco request, not a Meters poll.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rfind("Disco^", 0), 0u);

    runner->SetPollingPaused(false);
    // Answers the sweep's request; otherwise the Meters poll of the third tick would be held and
    // not sent.
    Feed(library, c, "@Disco^Classname^VKTKWD1\n");
    for (int i = 0; i < 3; ++i)
        Tick();
    // The counter goes on from the 0 it was frozen at, so the poll comes on the third tick, at 150
    // ms.
    EXPECT_EQ(runner->GetTickCount(), 3u);
    EXPECT_EQ(library.LinesSentTo(c).back(), "Meters");
}

TEST_F(RunnerTest, KeepAliveFollowsTheSettingsAndProbeMode)
{
    const ConnectionHandle c = ConnectNode();
    // Defaults: nothing before 10 s since the last sweep.
    now = now + 9;
    Tick();
    EXPECT_EQ(SentCount(c), 0u);
    now = now + 1;
    Tick();
    EXPECT_EQ(SentCount(c), 1u);

    // Probe mode: the tick does nothing, however long the silence.
    Feed(library, c, "@Disco^Classname^VKTKWD1\n");
    runner->SetProbeMode(true);
    now = now + 60;
    Tick();
    EXPECT_TRUE(library.Disconnected().empty());
    EXPECT_EQ(SentCount(c), 1u);
    // The two ticks before probe mode are counted; the one during it is not.
    EXPECT_EQ(runner->GetTickCount(), 2u);
    // Switched off, the silence built up meanwhile closes nothing.
    runner->SetProbeMode(false);
    Tick();
    EXPECT_TRUE(library.Disconnected().empty());

    // An interval of -1 sweeps on every tick.
    runner->SetKeepAliveInterval(-1);
    // The silence is measured from the end of probe mode, at clock 1070. At 1073 it is 3 s, below
    // the timeout of 5, and the sweep sends a request; at 1076 it is 6 s and the connection is
    // closed.
    runner->SetKeepAliveTimeout(5);
    now = now + 3;
    Tick();
    EXPECT_EQ(SentCount(c), 2u);
    now = now + 3;
    Tick();
    EXPECT_EQ(library.Disconnected(), std::vector<ConnectionHandle> { c });
}

// Seven requests are made at once: the first is sent and six are held. The six replies bring the
// held count from 6 down to 0, and a reply need not match the request in flight to release one, so
// a Meters or an Error reply counts as well.
TEST_F(RunnerTest, EveryReplyReleasesOneHeldRequest)
{
    const ConnectionHandle c = ConnectNode();
    IVexlinkCommandResponse& commands = *runner->GetVexlinkCommandResponse();
    for (const char* path : { "/a", "/b", "/c", "/d", "/e", "/f", "/g" })
        commands.SendGet(c, path, nullptr);
    EXPECT_EQ(SentCount(c), 1u);
    // Unrecognized, Goodbye and Batch replies reach the runner twice, directly
    // and through the owner: still one release each.
    const char* const replies[] = { "@Get^/a^^1\n", "@Unrecognized^Foo\n", "@Error^Get^x^\"Not found\"\n",
        "@Batch^7^Begin^Get\n", "@Meters\n", "@Goodbye^Shutdown\n" };
    std::size_t held = 6;
    for (const char* reply : replies) {
        EXPECT_EQ(CommandQueue::GetHeldRequests(c).size(), held) << reply;
        Feed(library, c, reply);
        EXPECT_EQ(CommandQueue::GetHeldRequests(c).size(), --held) << reply;
    }
}

// What a Get reply carried when the application saw it.
class GetReplies : public ISignalObserver<MessageSignalData>
{
public:
    // Turns the message into text during the call. A missing field and an empty one read
    // differently, "no format" against "format=", which is the difference the test is about.
    void OnSignal(MessageSignalData& data) override
    {
        const Message& message = *data.GetMessage();
        const std::string* format = message.GetValue("Format");
        const std::string* value = message.GetValue("Value");
        seen.push_back(std::string(format != nullptr ? "format=" + *format : "no format") + ", "
            + (value != nullptr ? "value=" + *value : "no value"));
    }
    Lines seen;
};

// Reply fields are positional: path, Format, Value. With a single field after the path, the runner
// looks at the pending request for that path: asked without a Format, the field is the Value;
// asked with one, or not asked at all, it stays the Format.
TEST_F(RunnerTest, AGetReplyThatLeavesTheAbsentFormatOutStillCarriesItsValue)
{
    const ConnectionHandle c = ConnectNode();
    IVexlinkCommandResponse& commands = *runner->GetVexlinkCommandResponse();
    GetReplies replies;
    const SignalConnection observed = runner->GetVexlinkMessageSignals()->GetGetSignal()->Connect(&replies);
    const std::string dB = "dB";
    struct Case
    {
        const char* path;
        const std::string* format;
        const char* reply;
        const char* seen;
    };
    const Case cases[] = {
        { "/x", nullptr, "@Get^/x^5\n", "no format, value=5" }, // a device that leaves it out
        { "/x", nullptr, "@Get^/x^^5\n", "format=, value=5" }, // ours, with an empty Format
        { "/y", &dB, "@Get^/y^dB\n", "format=dB, no value" }, // asked with a Format
        { nullptr, nullptr, "@Get^/x^6\n", "format=6, no value" }, // the /x request was answered
        { nullptr, nullptr, "@Get^/z^7\n", "format=7, no value" }, // never asked
    };
    for (const Case& step : cases) {
        // Cases without a path send nothing, so their reply arrives with no request to match.
        if (step.path != nullptr)
            commands.SendGet(c, step.path, step.format);
        Feed(library, c, step.reply);
        ASSERT_FALSE(replies.seen.empty());
        EXPECT_EQ(replies.seen.back(), step.seen) << step.reply;
    }
    // The observer is a local that dies before the fixture stops the runner, so it has to leave
    // the signal here.
    observed.Disconnect();
}

// A tick in probe mode does nothing, so it never acknowledges the stop. StopTimer therefore gives
// up after five pauses of 50 ms, 250 ms in all, and removes the timer anyway.
TEST_F(RunnerTest, StopTimerInProbeModeWaitsItsTimeThenRemovesTheTimer)
{
    runner->SetProbeMode(true);
    onWait = [this] { Tick(); };
    runner->StopTimer();
    EXPECT_EQ(waits, (std::vector<long> { 50, 50, 50, 50, 50 }));
    EXPECT_FALSE(runner->HasTimer());
}

// Outside probe mode the first tick after the request returns false, which ends the wait after one
// pause. That tick is not counted.
TEST_F(RunnerTest, StopTimerEndsAtTheNextTick)
{
    onWait = [this] { EXPECT_FALSE(Tick()); };
    runner->StopTimer();
    EXPECT_EQ(waits, std::vector<long> { 50 });
    EXPECT_FALSE(runner->HasTimer());
    EXPECT_EQ(runner->GetTickCount(), 0u);
}

TEST_F(RunnerTest, AttachingAgainReplacesTheFacadesAndDetachingLeavesNothingObserved)
{
    ASSERT_TRUE(runner->AttachCallbacks(&app));
    EXPECT_EQ(app.GetCommandResponse(), runner->GetVexlinkCommandResponse());
    EXPECT_EQ(app.GetMessageSignals(), runner->GetVexlinkMessageSignals());
    // Observed once after the second attach: one context, one identity request.
    const ConnectionHandle incoming = ConnectionHandle::Next();
    library.AddStream(incoming);
    Report(incoming, true);
    EXPECT_EQ(SentCount(incoming), 1u);

    // The application lets go first, while the facades it received on attaching still exist; after
    // DetachCallbacks the runner has none to give.
    app.Detach();
    EXPECT_TRUE(runner->DetachCallbacks());
    EXPECT_EQ(runner->GetVexlinkCommandResponse(), nullptr);
    EXPECT_FALSE(runner->DetachCallbacks());
    const ConnectionHandle later = ConnectionHandle::Next();
    // With the callbacks detached nobody takes in the report, so no context is made for the
    // connection.
    Report(later, true);
    EXPECT_TRUE(runner->GetConnectionContext(later).IsNull());
}

TEST_F(RunnerTest, SubscriptionRequestsAndSettings)
{
    const ConnectionHandle c = ConnectNode();
    const std::string path = "/Node", format = "dB", json = "{\"a\":1}";
    using Call = std::function<void(RunVexlink3&)>;
    // A null path leaves the field out altogether. The JSON text goes out in quotes with its inner
    // quotes escaped by a backslash.
    const std::pair<const char*, Call> cases[] = {
        { "Subscribe^/Node^dB", [&](auto& r) { r.SendSubscribe(c, &path, &format); } },
        { "Unsubscribe", [&](auto& r) { r.SendUnsubscribe(c, nullptr); } },
        { "List^Publishers", [&](auto& r) { r.SendListPublishers(c); } },
        { "Sync^\"{\\\"a\\\":1}\"", [&](auto& r) { r.SendSync(c, json); } },
        { "EnterFirmwareUpdateMode", [&](auto& r) { r.SendEnterFirmwareUpdateMode(c); } },
    };
    for (const auto& step : cases) {
        step.second(*runner);
        EXPECT_EQ(library.LinesSentTo(c).back(), step.first);
        // Frees the connection for the next case, whose request would otherwise be held and not be
        // the last line sent.
        Feed(library, c, "@Meters\n");
    }
    const std::size_t before = SentCount(c);
    // A Format without a path is not enough: nothing is sent.
    runner->SendSubscribe(c, nullptr, &format);
    EXPECT_EQ(SentCount(c), before);
    // The shared queue period: above 0 the pacing timer runs.
    runner->SetCommandQueuePeriod(30);
    EXPECT_EQ(CommandQueue::GetPeriod(), 30);
    // The period belongs to the whole process, so leaving it at 30 would pace the requests of
    // later tests.
    runner->SetCommandQueuePeriod(0);
    EXPECT_EQ(CommandQueue::GetPeriod(), 0);
}

TEST_F(RunnerTest, LocalGuidIsTheApplications)
{
    EXPECT_EQ(runner->GetLocalGuid(), ConnectionGuid::FromBytes(app.GetGuid()));
    EXPECT_EQ(runner->GetInterface("IJSONModeConverter"), nullptr);
    EXPECT_FALSE(runner->SetCurrentFolder(ConnectionHandle::Next(), nullptr));
}
