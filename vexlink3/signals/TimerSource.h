#pragma once

#include <boost/system/error_code.hpp>

#include <chrono>
#include <functional>

namespace Vexlink3 {

// Where a Timer's time comes from: the io thread's waitable timer in
// production, a hand-driven source in tests. The Timer serialises every call.
class TimerSource
{
public:
    using Completion = std::function<void(const boost::system::error_code&)>;

    virtual ~TimerSource() = default;
    // Arms one wait; the completion runs on the io thread, with
    // operation_aborted when the wait was cancelled.
    virtual void Wait(std::chrono::milliseconds period, Completion completion) = 0;
    virtual void Cancel() = 0;
};

} // namespace Vexlink3
