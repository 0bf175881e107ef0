/*
 * Implements the wait with a single Asio steady timer, whose monotonic clock ignores wall-clock
 * changes.
 */
#pragma once

#include "signals/TimerSource.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

namespace Vexlink3 {

class AsioTimerSource : public TimerSource
{
public:
    explicit AsioTimerSource(boost::asio::io_context& io)
        : m_timer(io)
    { }

    void Wait(std::chrono::milliseconds period, Completion completion) override
    {
        // Setting a new expiry cancels a wait still pending, which then completes with
        // operation_aborted.
        m_timer.expires_after(period);
        m_timer.async_wait(std::move(completion));
    }

    void Cancel() override { m_timer.cancel(); }

private:
    boost::asio::steady_timer m_timer;
};

} // namespace Vexlink3
