/*
 * Checks how a periodic Timer starts, stops, calls its sinks and is destroyed. Most tests use a
 * ManualTimerSource, where time moves only when the test advances it: Advance makes waits due,
 * their completions run on the io thread, and Drain lets them finish before the log is read. The
 * last test uses a real timer on an io thread and waits for its tick through a promise.
 */
#include "signals/Timer.h"

#include "../support/IoThread.h"
#include "../support/ManualTimerSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Vexlink3;
using namespace std::chrono_literals;
using Vexlink3Test::IoThread;
using Vexlink3Test::ManualTime;
using Vexlink3Test::ManualTimerSource;

namespace {

// Writes its id to a log shared with other sinks, so the log shows the order of calls across
// ticks. The result decides whether the sinks after it are still called.
class Sink : public TimerEventSink
{
public:
    Sink(std::vector<int>& log, int id, bool result = true)
        : m_log(log)
        , m_id(id)
        , m_result(result)
    { }
    bool OnTimer(Timer& timer) override
    {
        // Logged before the action, which may destroy the timer.
        m_log.push_back(m_id);
        if (action)
            action(timer);
        return m_result;
    }
    std::function<void(Timer&)> action;

private:
    std::vector<int>& m_log;
    int m_id;
    bool m_result;
};

class TimerTest : public ::testing::Test
{
protected:
    // Advancing alone is not enough: without the drain the test thread could read the log before
    // the io thread has written to it.
    void Tick(std::chrono::milliseconds step)
    {
        time->Advance(step);
        io.Drain();
    }

    // Members are destroyed in reverse order, so the timer goes first, then its time source, and
    // the io thread last.
    IoThread io;
    std::shared_ptr<ManualTime> time = std::make_shared<ManualTime>(io.io());
    std::unique_ptr<Timer> timer = std::make_unique<Timer>(std::make_unique<ManualTimerSource>(time));
    std::vector<int> log;
};

} // namespace

TEST_F(TimerTest, SecondStartKeepsTheFirstPeriod)
{
    Sink sink(log, 1);
    timer->AddEventSink(&sink);
    EXPECT_TRUE(timer->Start(50));
    // Starting a running timer is refused and leaves the pending wait as it was.
    EXPECT_FALSE(timer->Start(10));
    EXPECT_EQ(time->PendingPeriod(), 50ms);
    // At 10 ms a period of 10 would have ticked. The first tick comes at 10 + 40 = 50 ms, the
    // second at 100 ms.
    Tick(10ms);
    EXPECT_TRUE(log.empty());
    Tick(40ms);
    Tick(50ms);
    EXPECT_EQ(log, (std::vector<int> { 1, 1 }));
    EXPECT_TRUE(timer->Stop());
    EXPECT_FALSE(timer->Stop());
}

TEST_F(TimerTest, SinkReturningFalseEndsTheTick)
{
    Sink first(log, 1);
    Sink second(log, 2, false);
    Sink third(log, 3);
    timer->AddEventSink(&first);
    timer->AddEventSink(&second);
    timer->AddEventSink(&third);
    timer->Start(5);
    Tick(5ms);
    Tick(5ms);
    // The false result skips the third sink in both ticks but does not stop the timer, so the
    // second tick still comes.
    EXPECT_EQ(log, (std::vector<int> { 1, 2, 1, 2 }));
}

TEST_F(TimerTest, StopInsideASinkEndsTheCycleButNotTheTick)
{
    Sink first(log, 1);
    Sink second(log, 2);
    first.action = [](Timer& t) { t.Stop(); };
    timer->AddEventSink(&first);
    timer->AddEventSink(&second);
    timer->Start(5);
    Tick(5ms);
    EXPECT_FALSE(time->HasPendingWait());
    Tick(5ms);
    // The second sink still gets its call in the tick that was stopped; only the next wait is not
    // armed.
    EXPECT_EQ(log, (std::vector<int> { 1, 2 }));
}

TEST_F(TimerTest, StopThenStartArmsAFreshWait)
{
    Sink sink(log, 1);
    timer->AddEventSink(&sink);
    timer->Start(20);
    Tick(10ms);
    EXPECT_TRUE(timer->Stop());
    EXPECT_TRUE(timer->Start(20));
    io.Drain(); // the cancelled completion runs and does nothing
    // This is 20 ms after the first start, when the old wait would have been due. The new one,
    // started at 10 ms, is due at 30 ms.
    Tick(10ms);
    EXPECT_TRUE(log.empty());
    Tick(10ms);
    EXPECT_EQ(log, (std::vector<int> { 1 }));
}

TEST_F(TimerTest, SinkAddedTwiceIsRemovedOnce)
{
    Sink sink(log, 1);
    timer->AddEventSink(&sink);
    timer->AddEventSink(&sink);
    timer->RemoveEventSink(&sink);
    timer->Start(5);
    Tick(5ms);
    // Two adds and one removal leave one registration, hence one call per tick. The second removal
    // takes away the last one.
    EXPECT_EQ(log, (std::vector<int> { 1 }));
    timer->RemoveEventSink(&sink);
    Tick(5ms);
    EXPECT_EQ(log, (std::vector<int> { 1 }));
}

TEST_F(TimerTest, SinkRemovedByAnEarlierSinkIsNotCalled)
{
    Sink first(log, 1);
    Sink second(log, 2);
    // The removal happens in the middle of a tick, so it has to take effect on the round of calls
    // already under way.
    first.action = [&second](Timer& t) { t.RemoveEventSink(&second); };
    timer->AddEventSink(&first);
    timer->AddEventSink(&second);
    timer->Start(5);
    Tick(5ms);
    EXPECT_EQ(log, (std::vector<int> { 1 }));
}

TEST_F(TimerTest, DestroyedWhileATickIsDueFromAnotherThread)
{
    // Atomic because the io thread counts while the test thread reads.
    std::atomic<int> ticks { 0 };
    class Counter : public TimerEventSink
    {
    public:
        explicit Counter(std::atomic<int>& n)
            : m_n(n)
        { }
        bool OnTimer(Timer&) override
        {
            ++m_n;
            return true;
        }

    private:
        std::atomic<int>& m_n;
    } counter(ticks);
    timer->AddEventSink(&counter);
    timer->Start(1);
    // There is no drain here, so ticks may be queued or running when the timer is destroyed.
    for (int i = 0; i < 50; ++i)
        time->Advance(1ms); // completions queue up on the io thread
    std::thread destroyer([this] { timer.reset(); });
    destroyer.join();
    // Once the destructor has returned, no tick may reach the sink, so this value must be final.
    const int seen = ticks.load();
    for (int i = 0; i < 5; ++i)
        time->Advance(1ms);
    // Lets leftover completions run first; otherwise a late tick could slip past the check below.
    io.Drain();
    EXPECT_EQ(ticks.load(), seen);
}

TEST_F(TimerTest, DestroyedByItsOwnSink)
{
    Sink sink(log, 1);
    Sink later(log, 2);
    sink.action = [this](Timer&) { timer.reset(); };
    timer->AddEventSink(&sink);
    timer->AddEventSink(&later);
    timer->Start(5);
    Tick(5ms);
    // Unlike Stop, destruction ends the tick at once, and the later sink is not called.
    EXPECT_EQ(log, (std::vector<int> { 1 }));
}

TEST(AsioTimer, TicksOnARealIoThread)
{
    IoThread io;
    std::promise<void> ticked;
    class Once : public TimerEventSink
    {
    public:
        explicit Once(std::promise<void>& p)
            : m_p(p)
        { }
        bool OnTimer(Timer& timer) override
        {
            // Stopped before the promise is set, so the woken test thread finds the timer not
            // running. A second tick would also make set_value throw.
            timer.Stop();
            m_p.set_value();
            return true;
        }

    private:
        std::promise<void>& m_p;
    } once(ticked);
    Timer timer(io.io());
    timer.AddEventSink(&once);
    timer.Start(1);
    ticked.get_future().wait();
    EXPECT_FALSE(timer.IsRunning());
}
