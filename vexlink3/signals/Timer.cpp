/*
 * Builds a periodic tick out of single waits: Start arms one, and each valid expiry arms the next
 * before it calls the sinks. All mutable data sits in a shared State under one mutex, which is
 * released while a sink runs. Completions hold the state weakly and carry the generation they were
 * armed with, so one that outlives a Stop or the Timer is recognised and dropped.
 */
#include "signals/Timer.h"

#include "signals/AsioTimerSource.h"

#include <boost/asio/error.hpp>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace Vexlink3 {

struct Timer::State
{
    std::mutex mutex;
    std::condition_variable idle;
    std::unique_ptr<TimerSource> source;
    Timer* owner = nullptr;
    bool running = false;
    bool destroyed = false;
    // Bumped by every Start and Stop: a completion of an earlier wait is stale.
    std::uint64_t generation = 0;
    std::chrono::milliseconds period { 0 };
    std::vector<TimerEventSink*> sinks;
    int ticking = 0;
    // Meaningful only while ticking is above zero; the destructor uses it to avoid waiting for
    // itself.
    std::thread::id tickThread;
};

Timer::Timer(boost::asio::io_context& io)
    : Timer(std::make_unique<AsioTimerSource>(io))
{ }

Timer::Timer(std::unique_ptr<TimerSource> source)
    : m_state(std::make_shared<State>())
{
    m_state->source = std::move(source);
    m_state->owner = this;
}

Timer::~Timer()
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->destroyed = true;
    m_state->running = false;
    ++m_state->generation;
    m_state->source->Cancel();
    // A tick running on this thread is the caller itself; it stops at once.
    m_state->idle.wait(
        lock, [this] { return m_state->ticking == 0 || m_state->tickThread == std::this_thread::get_id(); });
}

bool Timer::Start(std::uint32_t periodMilliseconds)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (m_state->running)
        return false;
    m_state->running = true;
    ++m_state->generation;
    m_state->period = std::chrono::milliseconds(periodMilliseconds);
    Arm(m_state);
    return true;
}

bool Timer::Stop()
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (!m_state->running)
        return false;
    m_state->running = false;
    // Cancel cannot recall a completion already queued as successful. After Start (1), Stop (2)
    // and Start (3), one armed under 1 finds the timer running, but its number no longer matches
    // 3.
    ++m_state->generation;
    m_state->source->Cancel();
    return true;
}

bool Timer::IsRunning() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->running;
}

void Timer::AddEventSink(TimerEventSink* sink)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->sinks.push_back(sink);
}

void Timer::RemoveEventSink(TimerEventSink* sink)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    auto it = std::find(m_state->sinks.begin(), m_state->sinks.end(), sink);
    if (it != m_state->sinks.end())
        m_state->sinks.erase(it);
}

// Called with the state's mutex held.
void Timer::Arm(const std::shared_ptr<State>& state)
{
    const std::uint64_t generation = state->generation;
    // A strong pointer would form a cycle, since the state owns the source and the source holds
    // the completion.
    std::weak_ptr<State> weak = state;
    // The mutex is held here and is not recursive, so a source must not run the completion inside
    // Wait: OnExpiry would lock it again.
    state->source->Wait(state->period,
        [weak, generation](const boost::system::error_code& error) { OnExpiry(weak, generation, error); });
}

void Timer::OnExpiry(const std::weak_ptr<State>& weak, std::uint64_t generation, const boost::system::error_code& error)
{
    // The strong pointer keeps the mutex and counters alive to the end of the tick, even if a sink
    // destroys the Timer.
    const std::shared_ptr<State> state = weak.lock();
    if (!state || error == boost::asio::error::operation_aborted)
        return;
    std::vector<TimerEventSink*> sinks;
    Timer* owner = nullptr;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (state->destroyed || !state->running || generation != state->generation)
            return;
        // The next wait is armed before the sinks run, so a period counts from
        // this completion; other errors count as an expiry.
        Arm(state);
        // Sinks run from this copy without the lock, so they may call Start, Stop or change the
        // list. A sink added during the tick is first called at the next one.
        sinks = state->sinks;
        owner = state->owner;
        ++state->ticking;
        state->tickThread = std::this_thread::get_id();
    }
    for (TimerEventSink* sink : sinks) {
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            if (state->destroyed)
                break;
            // A sink removed by an earlier one in this tick is not called.
            if (std::find(state->sinks.begin(), state->sinks.end(), sink) == state->sinks.end())
                continue;
        }
        // False skips the remaining sinks of this tick only; the next wait is already armed.
        if (!sink->OnTimer(*owner))
            break;
    }
    std::lock_guard<std::mutex> lock(state->mutex);
    // Reached after an early break too, so a destructor waiting on another thread is woken.
    --state->ticking;
    state->idle.notify_all();
}

} // namespace Vexlink3
