/*
 * Checks the timer's start, stop and restart rules, and its sinks, on an io_service that the test
 * itself runs. Handlers run only inside run_one, poll or run, so each test decides when an expiry
 * can reach a sink. A running timer keeps firing until it is stopped.
 */
#include "transport/Timer.h"

#include <gtest/gtest.h>

using namespace vexlinklibrary;

namespace {

struct CountingSink : TimerEventSink
{
    void onTimer(Timer& timer) override
    {
        ++calls;
        if (action)
            action(timer);
    }
    int calls = 0;
    std::function<void(Timer&)> action;
};

} // namespace

TEST(Timer, AWaitThatCompletedBeforeStopDoesNotFire)
{
    // Both timers expire at once; the first one's sink stops and restarts the
    // second, whose completed wait must then do nothing.
    boost::asio::io_service io;
    Timer first(io, 1e-6);
    Timer second(io, 1e-6);
    CountingSink firstSink;
    CountingSink secondSink;
    first.addSink(&firstSink);
    second.addSink(&secondSink);
    firstSink.action = [&second, &first](Timer&) {
        second.stop();
        second.start(1000000000); // far away
        // Stopping the first timer is what ends the loop below.
        first.stop();
    };
    first.start(1);
    second.start(1);
    while (first.isRunning())
        io.run_one();
    // Runs handlers that are ready without waiting for the second timer's new, distant expiry.
    io.poll();
    EXPECT_EQ(secondSink.calls, firstSink.calls == 1 ? 0 : secondSink.calls);
    EXPECT_TRUE(second.isRunning());
    EXPECT_EQ(secondSink.calls, 0);
}

TEST(Timer, StartStopRestartRules)
{
    boost::asio::io_service io;
    Timer timer(io, 1e-6);
    CountingSink sink;
    timer.addSink(&sink);
    timer.restart(5); // stopped: nothing
    EXPECT_FALSE(timer.isRunning());
    timer.start(5);
    // Were this start to take effect, run_one would block until the long period had passed.
    timer.start(1000000000); // running: keeps its period
    io.run_one();
    EXPECT_EQ(sink.calls, 1);
    timer.stop();
    // Gives the handler of the stopped wait its chance to run; the count must stay at one.
    io.poll();
    EXPECT_EQ(sink.calls, 1);
}

TEST(Timer, ASinkMayRemoveItselfDuringTheCall)
{
    boost::asio::io_service io;
    Timer timer(io, 1e-6);
    CountingSink leaving;
    CountingSink staying;
    leaving.action = [&leaving](Timer& t) { t.removeSink(&leaving); };
    staying.action = [](Timer& t) {
        if (t.isRunning())
            return;
    };
    timer.addSink(&leaving);
    timer.addSink(&staying);
    timer.start(1);
    // One start is enough for three calls, as the timer repeats. The leaving sink is gone after
    // its first.
    while (staying.calls < 3)
        io.run_one();
    timer.stop();
    EXPECT_EQ(leaving.calls, 1);
    EXPECT_EQ(staying.calls, 3);
}

TEST(Timer, DestroyedWithAPendingWait)
{
    // Declared outside the block so that it outlives the timer and can still run the handler of
    // the abandoned wait.
    boost::asio::io_service io;
    {
        Timer timer(io, 1e-6);
        CountingSink sink;
        timer.addSink(&sink);
        timer.start(1);
    }
    io.run(); // the cancelled wait completes against nothing
    SUCCEED();
}
