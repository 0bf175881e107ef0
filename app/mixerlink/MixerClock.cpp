/*
 * Implements the timer and clock interfaces on Qt's timers and the steady clock. Each timer owns
 * its QTimer, so destroying the MixerTimer ends its time-outs. A QTimer belongs to the thread that
 * creates it, so createTimer() is to be called in the context's thread.
 */
#include "MixerClock.h"

#include <QtCore/QTimer>

#include <chrono>

namespace Vorp {

namespace {

class QtMixerTimer : public MixerTimer
{
public:
    QtMixerTimer(bool repeating, QObject* context, std::function<void()> onTimeout)
    {
        m_timer.setSingleShot(!repeating);
        m_timer.setTimerType(Qt::PreciseTimer);
        // With the context as receiver, the callback runs in its thread and is disconnected when
        // the context is destroyed.
        QObject::connect(&m_timer, &QTimer::timeout, context, std::move(onTimeout));
    }

    void start(int intervalMs) override { m_timer.start(intervalMs); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class QtMixerClock : public MixerClock
{
public:
    std::unique_ptr<MixerTimer> createTimer(
        const QString&, bool repeating, QObject* context, std::function<void()> onTimeout) override
    {
        return std::make_unique<QtMixerTimer>(repeating, context, std::move(onTimeout));
    }

    // The starting point is arbitrary, so only the difference between two readings has a meaning;
    // setting the system time does not disturb it.
    qint64 now() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

} // namespace

std::shared_ptr<MixerClock> MixerClock::system()
{
    static const std::shared_ptr<MixerClock> clock = std::make_shared<QtMixerClock>();
    return clock;
}

} // namespace Vorp
