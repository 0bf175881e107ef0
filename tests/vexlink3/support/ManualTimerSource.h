/*
 * Replaces a timer's clock with a counter that the test advances. ManualTimerSource forwards Wait
 * and Cancel to a shared ManualTime, which holds at most one pending wait; the test uses the same
 * object to call Advance and to look at that wait. A wait ends by posting its completion to the
 * io_context, with no error when it fell due and with operation_aborted when it was cancelled or
 * replaced.
 */
#pragma once

#include "signals/TimerSource.h"

#include <boost/asio/error.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace Vexlink3Test {

// Time that moves only when the test says so. Completions run on the given
// io_context (a real io thread in the tests), as the waitable timer's do.
class ManualTime
{
public:
    explicit ManualTime(boost::asio::io_context& io)
        : m_io(io)
    { }

    // Moves time on; a wait that falls due completes (at most one per call).
    void Advance(std::chrono::milliseconds step)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now += step;
        // A wait of 100 ms set at 0 completes once on an Advance of 250 ms; a wait set after that
        // counts from 250 and is due at 350.
        if (m_pending && m_pending->due <= m_now) {
            Complete(boost::system::error_code());
        }
    }

    bool HasPendingWait() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pending.has_value();
    }

    std::optional<std::chrono::milliseconds> PendingPeriod() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pending)
            return std::nullopt;
        return m_pending->period;
    }

    void Wait(std::chrono::milliseconds period, Vexlink3::TimerSource::Completion completion)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pending)
            Complete(boost::asio::error::operation_aborted);
        // The due time counts from the manual time, so even a zero period stays pending until the
        // next Advance.
        m_pending = Pending { m_now + period, period, std::move(completion) };
    }

    void Cancel()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pending)
            Complete(boost::asio::error::operation_aborted);
    }

private:
    struct Pending
    {
        std::chrono::milliseconds due;
        std::chrono::milliseconds period;
        Vexlink3::TimerSource::Completion completion;
    };

    // Callers hold m_mutex and have checked that a wait is pending. Posting instead of calling
    // lets the completion call Wait again without blocking on that mutex.
    void Complete(boost::system::error_code error)
    {
        auto completion = std::move(m_pending->completion);
        m_pending.reset();
        boost::asio::post(m_io, [completion = std::move(completion), error] { completion(error); });
    }

    boost::asio::io_context& m_io;
    mutable std::mutex m_mutex;
    std::chrono::milliseconds m_now { 0 };
    std::optional<Pending> m_pending;
};

class ManualTimerSource : public Vexlink3::TimerSource
{
public:
    explicit ManualTimerSource(std::shared_ptr<ManualTime> time)
        : m_time(std::move(time))
    { }

    void Wait(std::chrono::milliseconds period, Completion completion) override
    {
        m_time->Wait(period, std::move(completion));
    }
    void Cancel() override { m_time->Cancel(); }

private:
    std::shared_ptr<ManualTime> m_time;
};

} // namespace Vexlink3Test
