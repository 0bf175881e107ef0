#pragma once

namespace Vexlink3 {

class Timer;

class TimerEventSink
{
public:
    // True lets the later sinks of this tick run.
    virtual bool OnTimer(Timer& timer) = 0;

protected:
    ~TimerEventSink() = default;
};

} // namespace Vexlink3
