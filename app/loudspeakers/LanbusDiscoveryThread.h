#pragma once

#include "mixerlink/MixerClock.h"

#include <QtCore/QObject>
#include <QtCore/QThread>

#include <climits>
#include <memory>

namespace Vorp {

class MixerModel;
class SpeakersModeModel;

// Drives LanBus discovery: puts the mixer into its discovery mode while it is
// wanted (and the device view shows a connected, online mixer), announces the
// outputs to the loudspeakers round after round, and restores the mixer when
// discovery ends. A state machine on the user-interface thread: a pass every
// 200 ms, waits of 12000 ms (phantom power off while the loudspeakers lock on)
// and 3000 ms (before the mixer leaves LanBus mode), and each round of paced
// lines awaited through the link's lanBusLinesDone(). The name and the
// start/quit/wait life of a thread stay for the entry function.
class LanbusDiscoveryThread : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool startDiscovery READ startDiscovery WRITE setStartDiscovery NOTIFY startDiscoveryChanged)
    Q_PROPERTY(bool finishedExecution READ finishedExecution WRITE setFinishedExecution)

public:
    struct Timing
    {
        int passMs = 200;
        int lockOnMs = 12000;
        int restoreMs = 3000;
    };

    LanbusDiscoveryThread(MixerModel* mixerModel, SpeakersModeModel* speakersModel, QObject* parent = nullptr);
    ~LanbusDiscoveryThread() override;

    // Before start(); tests shorten the waits and move the clock by hand.
    void setTiming(const Timing& timing, std::shared_ptr<MixerClock> clock = MixerClock::system());

    bool startDiscovery() const { return m_startDiscovery; }
    // A change is put into effect by the next pass; the same value again does nothing.
    void setStartDiscovery(bool start);
    bool finishedExecution() const { return m_finished; }
    // Finishing while the mixer is in discovery mode restores it at once, so
    // the restoring lines are queued before the link closes.
    void setFinishedExecution(bool finished);

    // The first pass follows one pass interval later.
    void start(QThread::Priority = QThread::InheritPriority);
    void quit();
    bool wait(unsigned long = ULONG_MAX) { return true; }
    bool isRunning() const { return m_running; }

signals:
    void startDiscoveryChanged(bool startDiscovery);
    // After each round of announcements; the loudspeaker system model refreshes its LanBus inputs.
    void updateSpeakerView();
    // quit() ended a started run, as a thread's end would be announced.
    void finished();

private:
    enum class Step
    {
        Idle,
        BetweenPasses,
        LockingOn,
        Announcing,
        Restoring
    };

    void makeTimers();
    void pass();
    void afterLockOn();
    void announce();
    void onLinesDone();
    void beginStop();
    void afterRestore();
    void nextPass();
    bool active() const;

    MixerModel* m_mixerModel;
    SpeakersModeModel* m_speakersModel;
    Timing m_timing;
    std::shared_ptr<MixerClock> m_clock;
    std::unique_ptr<MixerTimer> m_passTimer;
    std::unique_ptr<MixerTimer> m_lockOnTimer;
    std::unique_ptr<MixerTimer> m_restoreTimer;
    Step m_step = Step::Idle;
    bool m_running = false;
    // start() came, quit() not yet (a finish stops the passes, not the run).
    bool m_started = false;
    bool m_finished = false;
    bool m_startDiscovery = false;
    bool m_applied = false;
    // The mixer was put into discovery mode and has not left it yet.
    bool m_mixerInDiscovery = false;
    // Its preamps and phantom power were already restored.
    bool m_restored = false;
};

} // namespace Vorp
