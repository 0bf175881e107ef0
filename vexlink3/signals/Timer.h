#pragma once

#include "signals/TimerEventSink.h"
#include "signals/TimerSource.h"

#include <cstdint>
#include <memory>

// Asio stays in Timer.cpp: this header is seen by most of the library.
namespace boost::asio {
class io_context;
}
namespace boost::system {
class error_code;
}

namespace Vexlink3 {

// Periodic ticks on the io thread, notifying its sinks in order. Start, Stop,
// the sink list and destruction may be used from any thread: a completion
// shares the timer's state, so a late one never reaches a destroyed Timer, and
// the destructor waits for a tick that is running on another thread (so it
// must not be called while holding a lock that a sink takes).
class Timer
{
public:
    explicit Timer(boost::asio::io_context& io);
    explicit Timer(std::unique_ptr<TimerSource> source);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // False when already running (the first period stays).
    bool Start(std::uint32_t periodMilliseconds);
    // False when not running.
    bool Stop();
    bool IsRunning() const;
    void AddEventSink(TimerEventSink* sink);
    // Removes the first occurrence only.
    void RemoveEventSink(TimerEventSink* sink);

private:
    struct State;
    static void Arm(const std::shared_ptr<State>& state);
    static void OnExpiry(
        const std::weak_ptr<State>& weak, std::uint64_t generation, const boost::system::error_code& error);

    std::shared_ptr<State> m_state;
};

} // namespace Vexlink3
