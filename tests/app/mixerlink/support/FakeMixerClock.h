#pragma once

#include "mixerlink/MixerClock.h"

#include <QtCore/QString>

#include <memory>
#include <mutex>
#include <vector>

namespace MixerLinkTest {

// A clock the test moves by hand. Timers made on any thread fire on their
// context's thread (as a queued call) when advance() passes their deadline,
// in deadline order; tests wait for a timer by its name before moving on.
class FakeMixerClock : public Vorp::MixerClock
{
public:
    FakeMixerClock();
    ~FakeMixerClock() override;

    std::unique_ptr<Vorp::MixerTimer> createTimer(
        const QString& name, bool repeating, QObject* context, std::function<void()> onTimeout) override;

    // Moves the time on, firing every timer that falls due on the way.
    void advance(int ms);
    qint64 now() const override;
    bool isArmed(const QString& name) const;
    // Spins the calling thread's events until a timer of that name is armed (or not).
    bool waitUntilArmed(const QString& name, int timeoutMs = 5000) const;
    bool waitUntilStopped(const QString& name, int timeoutMs = 5000) const;
    // The interval a timer of that name was last started with.
    int interval(const QString& name) const;
    // How often timers of that name were started.
    int starts(const QString& name) const;

    struct TimerState;

private:
    friend class FakeMixerTimer;
    mutable std::mutex m_mutex;
    // Guarded by m_mutex.
    qint64 m_now = 0;
    std::vector<std::weak_ptr<TimerState>> m_timers;
};

} // namespace MixerLinkTest
