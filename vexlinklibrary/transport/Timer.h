#pragma once

#include <boost/asio/io_service.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>

namespace vexlinklibrary {

class Timer;

class TimerEventSink
{
public:
    virtual void onTimer(Timer& timer) = 0;

protected:
    ~TimerEventSink() = default;
};

// A periodic timer on the io service that calls every registered sink on each
// expiry; each period is counted from the moment the previous one is handled.
// Periods are in milliseconds, multiplied by the time scale (1 in production).
class Timer
{
public:
    explicit Timer(boost::asio::io_service& ioService, double timeScale = 1.0);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    void start(std::uint32_t periodMs);
    void stop();
    void restart(std::uint32_t periodMs);
    bool isRunning() const { return running_; }

    void addSink(TimerEventSink* sink) { sinks_.insert(sink); }
    void removeSink(TimerEventSink* sink) { sinks_.erase(sink); }

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration scaled(std::uint32_t periodMs) const;
    void arm(std::uint32_t periodMs);
    void armUntil(Clock::time_point expiry, std::uint32_t periodMs);
    void tick(std::uint64_t generation, std::uint32_t periodMs);

    boost::asio::steady_timer timer_;
    double timeScale_;
    bool running_ = false;
    // Only the wait of the current arming may act: a wait that completed just
    // before stop or restart finds a newer generation and does nothing.
    std::uint64_t generation_ = 0;
    // A restart that only moves the expiry later leaves the pending wait
    // alone; the wait then re-arms for the rest (a watchdog is restarted by
    // every message).
    Clock::time_point expiry_;
    std::uint32_t period_ = 0;
    Clock::time_point deadline_;
    std::set<TimerEventSink*> sinks_;
    // Completions hold a weak reference: a destroyed timer is never touched.
    std::shared_ptr<Timer*> alive_;
};

} // namespace vexlinklibrary
