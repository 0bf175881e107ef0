/*
 * Simulates timers against a millisecond count moved by hand instead of real time. Each timer
 * handle owns a shared state record that starting and stopping change, while the clock keeps only
 * weak references, so dropping the handle ends the timer. Advancing picks due records by deadline
 * and posts their callbacks to their contexts' event loops, and each posted call rechecks its
 * record before running. One mutex guards the count, the timer list and the changing half of the
 * records.
 */
#include "FakeMixerClock.h"

#include <QtCore/QObject>
#include <QtTest/QTest>

#include <algorithm>
#include <limits>

namespace MixerLinkTest {

struct FakeMixerClock::TimerState
{
    QString name;
    bool repeating = false;
    QObject* context = nullptr;
    std::function<void()> onTimeout;
    // The rest is guarded by the clock's mutex.
    bool armed = false;
    qint64 deadline = 0;
    int interval = 0;
    int starts = 0;
    // Changes with every start and stop, so a firing already on its way is
    // dropped when the timer was restarted or stopped meanwhile.
    quint64 generation = 0;
};

class FakeMixerTimer : public Vorp::MixerTimer
{
public:
    FakeMixerTimer(FakeMixerClock& clock, std::shared_ptr<FakeMixerClock::TimerState> state)
        : m_clock(clock)
        , m_state(std::move(state))
    { }

    ~FakeMixerTimer() override { stop(); }

    void start(int intervalMs) override
    {
        std::lock_guard<std::mutex> lock(m_clock.m_mutex);
        m_state->armed = true;
        m_state->interval = intervalMs;
        m_state->deadline = m_clock.m_now + intervalMs;
        ++m_state->generation;
        ++m_state->starts;
    }

    void stop() override
    {
        std::lock_guard<std::mutex> lock(m_clock.m_mutex);
        m_state->armed = false;
        ++m_state->generation;
    }

    bool isActive() const override
    {
        std::lock_guard<std::mutex> lock(m_clock.m_mutex);
        return m_state->armed;
    }

private:
    FakeMixerClock& m_clock;
    std::shared_ptr<FakeMixerClock::TimerState> m_state;
};

FakeMixerClock::FakeMixerClock() = default;
FakeMixerClock::~FakeMixerClock() = default;

std::unique_ptr<Vorp::MixerTimer> FakeMixerClock::createTimer(
    const QString& name, bool repeating, QObject* context, std::function<void()> onTimeout)
{
    auto state = std::make_shared<TimerState>();
    state->name = name;
    state->repeating = repeating;
    state->context = context;
    state->onTimeout = std::move(onTimeout);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_timers.erase(
        std::remove_if(m_timers.begin(), m_timers.end(), [](const auto& t) { return t.expired(); }), m_timers.end());
    // The list gets a weak reference and the handle made below becomes the record's lasting owner,
    // which is why expired entries are swept at each creation.
    m_timers.push_back(state);
    return std::make_unique<FakeMixerTimer>(*this, std::move(state));
}

// Posted calls need this mutex, so no callback runs before the advance is over, even on another
// thread, and a timer started from one counts from the target time or later. With a repeating 100
// ms timer started at 0, advance(250) posts calls for 100 and 200, leaves the next deadline at 300
// and the time at 250.
void FakeMixerClock::advance(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const qint64 target = m_now + ms;
    for (;;) {
        std::shared_ptr<TimerState> due;
        for (const auto& weak : m_timers) {
            std::shared_ptr<TimerState> timer = weak.lock();
            // The strict comparison lets the timer created first win when deadlines are equal.
            if (timer && timer->armed && timer->deadline <= target && (!due || timer->deadline < due->deadline))
                due = std::move(timer);
        }
        if (!due)
            break;
        // Both branches below must move the deadline on, or the loop would pick this timer
        // forever; adding an interval of 0 would not, hence the check for a positive one.
        m_now = due->deadline;
        // As with Qt's timers, a single-shot timer counts as active until its
        // time-out has run on its thread.
        if (due->repeating && due->interval > 0)
            due->deadline += due->interval;
        else
            due->deadline = std::numeric_limits<qint64>::max();
        // The posted call holds no ownership, so it cannot keep a destroyed timer alive.
        std::weak_ptr<TimerState> weak = due;
        const quint64 generation = due->generation;
        QMetaObject::invokeMethod(
            due->context,
            [this, weak, generation] {
                std::shared_ptr<TimerState> timer = weak.lock();
                if (!timer)
                    return;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    if (timer->generation != generation)
                        return;
                    if (!timer->repeating)
                        timer->armed = false;
                }
                // Run with the mutex released, because the callback may start or stop timers,
                // which lock it again.
                timer->onTimeout();
            },
            Qt::QueuedConnection);
    }
    m_now = target;
}

qint64 FakeMixerClock::now() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_now;
}

bool FakeMixerClock::isArmed(const QString& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const auto& weak) {
        const auto timer = weak.lock();
        return timer && timer->name == name && timer->armed;
    });
}

// The first living timer of that name in creation order answers, armed or not; -1 means there is
// none.
int FakeMixerClock::interval(const QString& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& weak : m_timers) {
        const auto timer = weak.lock();
        if (timer && timer->name == name)
            return timer->interval;
    }
    return -1;
}

// Sums over living timers only; a destroyed timer takes its count with it.
int FakeMixerClock::starts(const QString& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int starts = 0;
    for (const auto& weak : m_timers) {
        const auto timer = weak.lock();
        if (timer && timer->name == name)
            starts += timer->starts;
    }
    return starts;
}

bool FakeMixerClock::waitUntilArmed(const QString& name, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return isArmed(name); }, timeoutMs);
}

bool FakeMixerClock::waitUntilStopped(const QString& name, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return !isArmed(name); }, timeoutMs);
}

} // namespace MixerLinkTest
