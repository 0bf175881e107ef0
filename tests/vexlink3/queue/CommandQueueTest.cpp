/*
 * Checks how requests are held back, merged, paced and timed before they reach a connection. A
 * request goes out at once if none is in flight on its stream; otherwise it is held, merged where
 * possible, and released by a reply or, with a positive period, by a timer tick. The queue state
 * is static and kept per library, so the fixture sets clock, timers and period first and must
 * release both libraries at the end. Time moves only when a test changes now or calls Tick.
 */
#include "queue/CommandQueue.h"
#include "wire/Messages.h"

#include "../support/IoThread.h"
#include "../support/ManualTimerSource.h"
#include "../support/RecordingLibrary.h"

#include <gtest/gtest.h>

using namespace Vexlink3;
using namespace std::chrono_literals;
using Vexlink3Test::IoThread;
using Vexlink3Test::ManualTime;
using Vexlink3Test::ManualTimerSource;
using Vexlink3Test::RecordingLibrary;
using Lines = std::vector<std::string>;

namespace {

// Queue tests share the process-wide queue state; each runs in its own
// process, and this fixture gives it a hand-driven clock and timers.
class CommandQueueTest : public ::testing::Test
{
protected:
    CommandQueueTest()
    {
        CommandQueue::SetPeriod(0);
        CommandQueue::SetClock([this] { return now; });
        // Each library gets its own ManualTime, shared by the timers made for it, so advancing one
        // runtime leaves the other standing still.
        CommandQueue::SetTimerFactory([this](IVexlinkLibrary& library) {
            auto& time = times[&library];
            if (!time)
                time = std::make_shared<ManualTime>(io.io());
            return std::make_unique<Timer>(std::make_unique<ManualTimerSource>(time));
        });
    }
    ~CommandQueueTest() override
    {
        // Both libraries are released and the io thread drained before the hooks are cleared. The
        // clock and the factory capture this, so they must not stay in the static state once the
        // fixture is gone.
        CommandQueue::ReleaseLibrary(library);
        CommandQueue::ReleaseLibrary(other);
        io.Drain();
        CommandQueue::SetPeriod(0);
        CommandQueue::SetClock(nullptr);
        CommandQueue::SetTimerFactory(nullptr);
    }

    // A timer must have been made for this library already, as the map would otherwise yield a
    // null pointer. Drain waits for the io thread, so what the tick sent can be read right after
    // the call.
    void Tick(IVexlinkLibrary& on, std::chrono::milliseconds step = 10ms)
    {
        times[&on]->Advance(step);
        io.Drain();
    }

    // Counted in microseconds, while the round trips are reported in milliseconds.
    std::int64_t now = 1'000'000'000;
    IoThread io;
    std::map<IVexlinkLibrary*, std::shared_ptr<ManualTime>> times;
    RecordingLibrary library;
    RecordingLibrary other;
    CommandQueue queue { library };
};

} // namespace

TEST(CommandQueueMerge, Table)
{
    struct Case
    {
        const char* name;
        Lines held;
        std::string line;
        bool merged;
        Lines after;
    };
    // A merge keeps the earliest place and removes later matches: with Set^P^1, Get^/x and Set^P^2
    // held, Set^P^3 takes the first slot and the third goes. Paths must match up to their closing
    // caret, so Node/Gain does not touch Node/Gain2. A result of false leaves the held list alone,
    // and adding the line is then up to the caller.
    const Case cases[] = {
        { "same Get twice", { "Get^/a\n", "Set^/b^1\n", "Get^/a\n" }, "Get^/a\n", true, { "Get^/a\n", "Set^/b^1\n" } },
        { "Get without caret", { "GetDeviceState\n" }, "GetDeviceState\n", false, { "GetDeviceState\n" } },
        { "GetDeviceState counts as Get", { "GetDeviceState^x\n" }, "GetDeviceState^x\n", true,
            { "GetDeviceState^x\n" } },
        { "Meters", { "Meters\n" }, "Meters\n", true, { "Meters\n" } },
        { "Set keeps the first place", { "Set^Node/Gain^1\n", "Get^/x\n" }, "Set^Node/Gain^3\n", true,
            { "Set^Node/Gain^3\n", "Get^/x\n" } },
        { "Node/Gain leaves Node/Gain2 alone", { "Set^Node/Gain2^1\n" }, "Set^Node/Gain^2\n", false,
            { "Set^Node/Gain2^1\n" } },
        { "Set replaces a held Get of its path", { "Get^Node/Gain\n" }, "Set^Node/Gain^2\n", true,
            { "Set^Node/Gain^2\n" } },
        { "later matches are removed", { "Set^P^1\n", "Get^/x\n", "Set^P^2\n" }, "Set^P^3\n", true,
            { "Set^P^3\n", "Get^/x\n" } },
        { "Set with one caret", { "Set^P\n" }, "Set^P\n", false, { "Set^P\n" } },
        { "Subscribe is never merged", { "Subscribe^/a^Text\n" }, "Subscribe^/a^Text\n", false,
            { "Subscribe^/a^Text\n" } },
        { "nothing held", {}, "Get^/a\n", false, {} },
    };
    for (const Case& c : cases) {
        Lines held = c.held;
        EXPECT_EQ(CommandQueue::TryMerge(c.line, held), c.merged) << c.name;
        EXPECT_EQ(held, c.after) << c.name;
    }
}

TEST_F(CommandQueueTest, OneRequestInFlightAndRepliesReleaseTheNext)
{
    const ConnectionHandle tcp = library.AddStream();
    queue.SendOrQueue(tcp, "Get^/a\n");
    queue.SendOrQueue(tcp, "Set^/b^1\n");
    queue.SendOrQueue(tcp, "Set^/b^2\n");
    EXPECT_EQ(library.LinesSentTo(tcp), Lines { "Get^/a" });
    // The second Set replaced the first one while both waited behind the Get, so only the latest
    // value is ever sent.
    EXPECT_EQ(CommandQueue::GetHeldRequests(tcp), Lines { "Set^/b^2\n" });
    queue.OnReplyArrived(tcp);
    EXPECT_EQ(library.LinesSentTo(tcp), (Lines { "Get^/a", "Set^/b^2" }));
    queue.OnReplyArrived(tcp);
    EXPECT_FALSE(CommandQueue::IsInFlight(tcp));
    queue.SendOrQueue(tcp, "Get^/c\n");
    EXPECT_EQ(library.LinesSentTo(tcp).back(), "Get^/c");

    // UDP and unknown connections are never queued.
    const ConnectionHandle udp = ConnectionHandle::Next();
    // This handle did not come from AddStream, so the library knows no stream for it. Both lines
    // leave at once, though they are equal and no reply has come.
    queue.SendOrQueue(udp, "Disco^IP\n");
    queue.SendOrQueue(udp, "Disco^IP\n");
    EXPECT_EQ(library.LinesSentTo(udp).size(), 2u);
    queue.RemoveConnection(tcp);
    EXPECT_TRUE(CommandQueue::GetHeldRequests(tcp).empty());
    std::uint64_t count = 0;
    EXPECT_FALSE(queue.GetRoundTripCount(tcp, count));
}

TEST_F(CommandQueueTest, APeerThatNeverAnswersIsCutOffPastTheHeldBound)
{
    library.limits.heldRequestBytes = 100;
    const ConnectionHandle silent = library.AddStream();
    // A connection on the same library; inside this test the name hides the fixture's second
    // library.
    const ConnectionHandle other = library.AddStream();
    queue.SendOrQueue(silent, "Publish^Modify^/a^1\n"); // in flight, never answered
    // Merged lines cost nothing more; new ones add up to the bound.
    std::size_t held = 0;
    // A Publish line here has 21 bytes and the merged Set 13, so held grows 34, 55, 76, 97 and the
    // loop ends after four rounds. The 20 bytes in flight do not count, or 117 would have passed
    // the bound already.
    for (int i = 0; held + 20 <= 100; ++i) {
        const std::string line = "Publish^Modify^/a^" + std::to_string(10 + i) + "\n";
        queue.SendOrQueue(silent, line);
        queue.SendOrQueue(silent, "Set^/fader^1\n");
        queue.SendOrQueue(silent, "Set^/fader^2\n");
        held = 0;
        for (const std::string& request : CommandQueue::GetHeldRequests(silent))
            held += request.size();
    }
    EXPECT_TRUE(library.Disconnected().empty());
    // The first of these 25-byte lines would make 122 bytes and triggers the cut-off. The others
    // find the connection already given up, which is why there is one disconnect and one log
    // entry.
    for (int i = 0; i < 5; ++i)
        queue.SendOrQueue(silent, "Publish^Modify^/a^999999\n");
    EXPECT_LE(CommandQueue::GetHeldBytesPeak(), 100u);
    EXPECT_TRUE(CommandQueue::GetHeldRequests(silent).empty());
    EXPECT_EQ(library.Disconnected(), std::vector<ConnectionHandle> { silent });
    EXPECT_EQ(library.Logs(), Lines { "cut off: more than 100 bytes of requests wait for its replies." });
    // Nothing more goes to it, even after a late reply; others are served.
    queue.OnReplyArrived(silent);
    queue.SendOrQueue(silent, "Get^/b\n");
    EXPECT_EQ(library.LinesSentTo(silent), Lines { "Publish^Modify^/a^1" });
    queue.SendOrQueue(other, "Get^/b\n");
    EXPECT_EQ(library.LinesSentTo(other), Lines { "Get^/b" });
}

// The same WrittenLine is handed to several receivers, and on the stream it must be held and
// merged just as a string would be.
TEST_F(CommandQueueTest, ALineWrittenForManyReceiversIsSentAndHeldAsItsText)
{
    const ConnectionHandle tcp = library.AddStream();
    const ConnectionHandle udp = ConnectionHandle::Next();
    const WrittenLine first("Set^/b^1\n");
    const WrittenLine second("Set^/b^2\n");
    queue.SendOrQueue(tcp, first);
    queue.SendOrQueue(tcp, first); // held
    queue.SendOrQueue(tcp, second); // replaces the held one
    queue.SendOrQueue(udp, second);
    EXPECT_EQ(library.LinesSentTo(tcp), Lines { "Set^/b^1" });
    EXPECT_EQ(CommandQueue::GetHeldRequests(tcp), Lines { "Set^/b^2\n" });
    queue.OnReplyArrived(tcp);
    EXPECT_EQ(library.LinesSentTo(tcp), (Lines { "Set^/b^1", "Set^/b^2" }));
    EXPECT_EQ(library.LinesSentTo(udp), Lines { "Set^/b^2" });
}

TEST_F(CommandQueueTest, PositivePeriodPacesOnTicks)
{
    const ConnectionHandle a = library.AddStream();
    const ConnectionHandle b = library.AddStream();
    CommandQueue::SetPeriod(5);
    queue.SendOrQueue(a, "Get^/1\n"); // the first request leaves at once
    queue.SendOrQueue(b, "Get^/1\n");
    queue.SendOrQueue(a, "Get^/2\n");
    queue.SendOrQueue(a, "Get^/3\n");
    queue.SendOrQueue(b, "Get^/2\n");
    // A period of 5 is raised to 10 ms, which is also the default step of Tick.
    EXPECT_EQ(times[&library]->PendingPeriod(), 10ms);
    queue.OnReplyArrived(a);
    EXPECT_EQ(library.LinesSentTo(a).size(), 1u); // held until a tick
    Tick(library);
    EXPECT_EQ(library.LinesSentTo(a), (Lines { "Get^/1", "Get^/2" }));
    EXPECT_EQ(library.LinesSentTo(b), Lines { "Get^/1" }); // b still in flight
    // The request released by the last tick has not been answered, so this tick finds connection a
    // busy and sends nothing.
    Tick(library);
    EXPECT_EQ(library.LinesSentTo(a).size(), 2u);
    queue.OnReplyArrived(a);
    queue.OnReplyArrived(b);
    // Period 0: one held request per idle connection, then no more ticks.
    CommandQueue::SetPeriod(0);
    // Both connections are idle with one request held each. The flush sends those two and leaves
    // no timer waiting.
    queue.FlushAndStopTimer();
    EXPECT_EQ(library.LinesSentTo(a).back(), "Get^/3");
    EXPECT_EQ(library.LinesSentTo(b).back(), "Get^/2");
    EXPECT_FALSE(times[&library]->HasPendingWait());
}

TEST_F(CommandQueueTest, RoundTripStatistics)
{
    const ConnectionHandle tcp = library.AddStream();
    std::uint64_t value = 0;
    queue.SendOrQueue(tcp, "Get^/a\n");
    ASSERT_TRUE(queue.SetRoundTripMeasuring(tcp, true));
    EXPECT_TRUE(queue.GetMinRoundTrip(tcp, value));
    // With no sample yet the minimum is the largest 64-bit value, whereas the median is 0.
    EXPECT_EQ(value, 18446744073709551615ull);
    EXPECT_TRUE(queue.GetMedianRoundTrip(tcp, value));
    EXPECT_EQ(value, 0u);
    auto roundTrip = [&](std::int64_t ms) {
        queue.SendOrQueue(tcp, "Get^/a\n");
        now += ms * 1000;
        queue.OnReplyArrived(tcp);
    };
    // Measuring was switched on with the request already under way, and its reply still counts as
    // a sample. Switching it on again empties the list, so this 1 ms does not disturb the figures
    // below.
    now += 1000;
    queue.OnReplyArrived(tcp); // 1 ms for the first request
    queue.SetRoundTripMeasuring(tcp, true); // empties the samples
    roundTrip(10);
    roundTrip(20);
    roundTrip(31);
    EXPECT_TRUE(queue.GetMedianRoundTrip(tcp, value));
    EXPECT_EQ(value, 20u);
    roundTrip(40);
    EXPECT_TRUE(queue.GetMedianRoundTrip(tcp, value));
    // With an even count the median is the mean of the middle two: (20 + 31) / 2 = 25.5, rounded
    // up to 26.
    EXPECT_EQ(value, 26u);
    EXPECT_TRUE(queue.GetAverageRoundTrip(tcp, value));
    EXPECT_EQ(value, 25u); // 101 / 4 = 25.25
    EXPECT_TRUE(queue.GetMaxRoundTrip(tcp, value));
    EXPECT_EQ(value, 40u);
    EXPECT_TRUE(queue.GetMinRoundTrip(tcp, value));
    EXPECT_EQ(value, 10u);
    EXPECT_FALSE(queue.GetMinRoundTrip(ConnectionHandle::Next(), value));

    // The window keeps five seconds: 4.9 s old stays, 5.0 s old goes.
    queue.SetRoundTripMeasuring(tcp, true);
    roundTrip(0); // sample at t0
    queue.SendOrQueue(tcp, "Get^/a\n");
    now += 4'900'000;
    queue.OnReplyArrived(tcp);
    EXPECT_TRUE(queue.GetRoundTripCount(tcp, value));
    EXPECT_EQ(value, 2u);
    queue.SendOrQueue(tcp, "Get^/a\n");
    now += 100'000; // first sample now 5.0 s old
    queue.OnReplyArrived(tcp);
    EXPECT_TRUE(queue.GetRoundTripCount(tcp, value));
    // Still 2 after a third sample: the one from t0 has left the window, the other two remain.
    EXPECT_EQ(value, 2u);
}

TEST_F(CommandQueueTest, TwoRuntimesPaceIndependently)
{
    CommandQueue otherQueue(other);
    const ConnectionHandle mine = library.AddStream();
    const ConnectionHandle theirs = other.AddStream();
    CommandQueue::SetPeriod(20);
    // The paths differ, so nothing merges: each connection has one request in flight and two held.
    for (int i = 0; i < 3; ++i) {
        queue.SendOrQueue(mine, "Get^/m" + std::to_string(i) + "\n");
        otherQueue.SendOrQueue(theirs, "Get^/t" + std::to_string(i) + "\n");
    }
    queue.OnReplyArrived(mine);
    otherQueue.OnReplyArrived(theirs);
    Tick(library, 20ms);
    EXPECT_EQ(library.LinesSentTo(mine).size(), 2u);
    EXPECT_EQ(other.LinesSentTo(theirs).size(), 1u); // the other runtime's tick has not come
    EXPECT_TRUE(library.LinesSentTo(theirs).empty());
    Tick(other, 20ms);
    EXPECT_EQ(other.LinesSentTo(theirs).size(), 2u);

    // Releasing one runtime leaves the other pacing.
    CommandQueue::ReleaseLibrary(library);
    otherQueue.OnReplyArrived(theirs);
    Tick(other, 20ms);
    EXPECT_EQ(other.LinesSentTo(theirs).back(), "Get^/t2");
    EXPECT_TRUE(CommandQueue::GetHeldRequests(mine).empty());
}

TEST_F(CommandQueueTest, BuildSendMessageRefusesLineBreaks)
{
    BuildSendMessage sender(library);
    const ConnectionHandle tcp = library.AddStream();
    Vexlink3::SetValue set;
    Message& message = set;
    message.SetValue("Path", "/Node/Name");
    message.SetValue("Value", "two\nlines");
    // The last argument tells a request from a reply. A request with a line break is refused
    // without a trace on the wire; a reply is replaced by an @Error, so that the waiting peer gets
    // an answer, and Send still returns false.
    EXPECT_FALSE(sender.Send(tcp, set, true));
    EXPECT_TRUE(library.LinesSentTo(tcp).empty());
    EXPECT_FALSE(sender.Send(tcp, set, false));
    EXPECT_EQ(library.LinesSentTo(tcp), Lines { "@Error^Set^\"Value holds a line break.\"" });
    message.SetValue("Value", "x^y");
    // A caret would be read as a field separator, so the value goes out in quotes.
    EXPECT_TRUE(sender.Send(tcp, set, false));
    EXPECT_EQ(library.LinesSentTo(tcp).back(), "@Set^/Node/Name^\"x^y\"");
    EXPECT_TRUE(sender.Send(tcp, set, true));
    EXPECT_EQ(library.LinesSentTo(tcp).back(), "Set^/Node/Name^\"x^y\"");
}

// The queue state is first used after the object that owns a runtime was
// made, so at exit that object goes first, and its stop still finds the
// state whole.
TEST(CommandQueueAtExit, AnOwnerDestroyedAtExitReleasesItsRuntime)
{
    // The statement runs in a child process. std::exit runs the destructors of static objects, so
    // a crash while the owner is destroyed would spoil the expected exit code 0.
    EXPECT_EXIT(
        {
            struct Owner
            {
                // The destructor's body runs before its members are destroyed, so the library is
                // still alive when it is released.
                ~Owner() { CommandQueue::ReleaseLibrary(library); }
                RecordingLibrary library;
            };
            static Owner owner;
            const ConnectionHandle tcp = owner.library.AddStream();
            CommandQueue(owner.library).SendOrQueue(tcp, "Get^/a\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
