#include "transport/Timer.h"

#include <chrono>

namespace vexlinklibrary {

Timer::Timer(boost::asio::io_service& ioService, double timeScale)
    : ioService_(ioService)
    , timer_(ioService)
    , timeScale_(timeScale)
    , alive_(std::make_shared<Timer*>(this))
{ }

Timer::~Timer()
{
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
    if (running_)
        arm(periodMs);
}

void Timer::arm(std::uint32_t periodMs)
{
    const std::uint64_t generation = ++generation_;
    const auto scaled = std::chrono::microseconds(static_cast<std::int64_t>(periodMs * 1000.0 * timeScale_));
    timer_.expires_after(scaled);
    std::weak_ptr<Timer*> alive = alive_;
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
    arm(periodMs);
    const std::weak_ptr<Timer*> alive = alive_;
    for (auto it = sinks_.begin(); it != sinks_.end();) {
        TimerEventSink* sink = *it++;
        sink->onTimer(*this);
        if (alive.expired())
            return;
    }
}

} // namespace vexlinklibrary
