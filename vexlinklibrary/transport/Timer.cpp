/*
 * Runs a repeating wait on the io service and calls the registered sinks at each expiry. Arming
 * gives the wait a new generation number, which the completion hands back to tick, so a wait that
 * was replaced or stopped ends there. A restart may only push the deadline back, and tick then
 * waits for the remainder before any sink is called.
 */
#include "transport/Timer.h"

#include <chrono>

namespace vexlinklibrary {

Timer::Timer(boost::asio::io_service& ioService, double timeScale)
    : timer_(ioService)
    , timeScale_(timeScale)
    , alive_(std::make_shared<Timer*>(this))
{ }

Timer::~Timer()
{
    // Expiring the shared pointer first makes a completion that still runs later find no timer to
    // call.
    alive_.reset();
    boost::system::error_code ignored;
    timer_.cancel(ignored);
}

void Timer::start(std::uint32_t periodMs)
{
    if (running_)
        return;
    running_ = true;
    arm(periodMs);
}

void Timer::stop()
{
    if (!running_)
        return;
    running_ = false;
    ++generation_;
    boost::system::error_code ignored;
    timer_.cancel(ignored);
}

void Timer::restart(std::uint32_t periodMs)
{
    if (!running_)
        return;
    const Clock::time_point deadline = Clock::now() + scaled(periodMs);
    // With a period of 1000 ms armed at 0 and restarted at 400, the deadline becomes 1400 while
    // the wait still ends at 1000. A shorter or changed period needs a new wait at once.
    if (deadline >= expiry_ && periodMs == period_) {
        deadline_ = deadline;
        return;
    }
    arm(periodMs);
}

Timer::Clock::duration Timer::scaled(std::uint32_t periodMs) const
{
    // The double factor keeps long periods from overflowing 32 bits; 250 ms at scale 0.01 gives
    // 2500 microseconds.
    return std::chrono::microseconds(static_cast<std::int64_t>(periodMs * 1000.0 * timeScale_));
}

void Timer::arm(std::uint32_t periodMs)
{
    const Clock::time_point expiry = Clock::now() + scaled(periodMs);
    deadline_ = expiry;
    armUntil(expiry, periodMs);
}

void Timer::armUntil(Clock::time_point expiry, std::uint32_t periodMs)
{
    const std::uint64_t generation = ++generation_;
    period_ = periodMs;
    expiry_ = expiry;
    timer_.expires_at(expiry);
    std::weak_ptr<Timer*> alive = alive_;
    // The error code is not looked at, because the generation check in tick already rejects
    // cancelled waits.
    timer_.async_wait([alive, generation, periodMs](const boost::system::error_code&) {
        const auto self = alive.lock();
        if (self)
            (*self)->tick(generation, periodMs);
    });
}

void Timer::tick(std::uint64_t generation, std::uint32_t periodMs)
{
    if (!running_ || generation != generation_)
        return;
    if (deadline_ > expiry_) {
        // Restarted meanwhile: wait for the rest.
        armUntil(deadline_, periodMs);
        return;
    }
    // Arming comes before the sinks run, so a sink that calls stop or restart acts on the new wait
    // and is not overridden afterwards.
    arm(periodMs);
    const std::weak_ptr<Timer*> alive = alive_;
    for (auto it = sinks_.begin(); it != sinks_.end();) {
        // The iterator moves on before the call, so a sink may remove itself; the check after it
        // covers a sink that destroys the timer.
        TimerEventSink* sink = *it++;
        sink->onTimer(*this);
        if (alive.expired())
            return;
    }
}

} // namespace vexlinklibrary
