#pragma once

#include <QtCore/QString>

#include <functional>
#include <memory>

class QObject;

namespace Vorp {

// A single-shot or repeating timer of the mixer link and discovery. It belongs
// to the thread of the context it was made for: start, stop and ask it there.
class MixerTimer
{
public:
    virtual ~MixerTimer() = default;
    // (Re)starts the timer; a repeating timer fires every intervalMs.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Where the mixer link's timers come from: Qt's precise timers in the program,
// a clock that tests move by hand in tests.
class MixerClock
{
public:
    virtual ~MixerClock() = default;
    // A timer whose time-outs call onTimeout in context's thread. The name says
    // what the timer is for (tests wait for a timer by its name).
    virtual std::unique_ptr<MixerTimer> createTimer(
        const QString& name, bool repeating, QObject* context, std::function<void()> onTimeout)
        = 0;
    // Milliseconds on a steady clock, for what the link counts in time
    // without a timer (the log's limiter).
    virtual qint64 now() const = 0;

    // Qt's timers.
    static std::shared_ptr<MixerClock> system();
};

} // namespace Vorp
