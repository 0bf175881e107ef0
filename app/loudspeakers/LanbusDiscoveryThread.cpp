/*
 * Steps the mixer into and out of LanBus discovery, with control passing from one timer callback
 * to the next. pass() compares what is wanted with m_applied and starts a discovery, repeats an
 * announcement round, begins the restore or just waits again. A start goes through the lock-on
 * wait to announce() and comes back through onLinesDone(); a stop goes through the restore wait.
 * Both end in nextPass(), which arms the next pass. m_step names the pending stage, so a pass or a
 * line report that arrives at another stage is ignored.
 */
#include "LanbusDiscoveryThread.h"

#include "mixer/MixerModel.h"
#include "mixerlink/MixerConnect.h"

namespace Vorp {

LanbusDiscoveryThread::LanbusDiscoveryThread(MixerModel* mixerModel, SpeakersModeModel* speakersModel, QObject* parent)
    : QObject(parent)
    , m_mixerModel(mixerModel)
    , m_speakersModel(speakersModel)
    , m_clock(MixerClock::system())
{
    makeTimers();
    if (m_mixerModel != nullptr && m_mixerModel->mixerLink() != nullptr)
        connect(m_mixerModel->mixerLink(), &MixerConnect::lanBusLinesDone, this, &LanbusDiscoveryThread::onLinesDone);
}

LanbusDiscoveryThread::~LanbusDiscoveryThread() = default;

void LanbusDiscoveryThread::makeTimers()
{
    m_passTimer = m_clock->createTimer(QStringLiteral("LanBus pass"), false, this, [this] { pass(); });
    m_lockOnTimer = m_clock->createTimer(QStringLiteral("LanBus lock-on"), false, this, [this] { afterLockOn(); });
    m_restoreTimer = m_clock->createTimer(QStringLiteral("LanBus restore"), false, this, [this] { afterRestore(); });
}

void LanbusDiscoveryThread::setTiming(const Timing& timing, std::shared_ptr<MixerClock> clock)
{
    m_timing = timing;
    m_clock = std::move(clock);
    // The timers were made by the previous clock, so a new clock needs a new set.
    makeTimers();
}

void LanbusDiscoveryThread::setStartDiscovery(bool start)
{
    if (m_startDiscovery == start)
        return;
    // Marks the new wish as not yet carried out; pass() sets the flag again when it acts on it.
    m_applied = false;
    m_startDiscovery = start;
    emit startDiscoveryChanged(start);
    // Nothing is gained by waiting out the lock-on once discovery is unwanted.
    if (!start && m_step == Step::LockingOn) {
        // Stopped first, so afterLockOn() cannot run a second time for the same wait. As
        // m_startDiscovery is false by now, it skips switching phantom power on.
        m_lockOnTimer->stop();
        afterLockOn();
    }
}

void LanbusDiscoveryThread::setFinishedExecution(bool finished)
{
    m_finished = finished;
    if (!finished)
        return;
    m_passTimer->stop();
    m_lockOnTimer->stop();
    m_restoreTimer->stop();
    m_step = Step::Idle;
    m_running = false;
    if (!m_mixerInDiscovery || m_mixerModel == nullptr)
        return;
    // A finish during the restore wait finds m_restored true: the stop was already sent, and only
    // unsetLanBusMode(), which the stopped timer would have called, is still due.
    m_mixerInDiscovery = false;
    if (!m_restored)
        m_mixerModel->startStopLanbusDiscovery(false);
    m_mixerModel->unsetLanBusMode();
}

void LanbusDiscoveryThread::start(QThread::Priority)
{
    if (m_finished || m_running)
        return;
    m_running = true;
    m_started = true;
    nextPass();
}

void LanbusDiscoveryThread::quit()
{
    // m_running cannot tell this, as setFinishedExecution() clears it; finished() must still
    // follow a run that was ended that way.
    const bool wasStarted = m_started;
    m_started = false;
    m_running = false;
    m_passTimer->stop();
    // Only a pending pass is dropped here. A lock-on, announcement or restore under way runs on to
    // nextPass(), which then goes idle.
    if (m_step == Step::BetweenPasses)
        m_step = Step::Idle;
    if (wasStarted)
        emit finished();
}

bool LanbusDiscoveryThread::active() const
{
    return m_mixerModel->inDeviceView() && !m_mixerModel->isDisconnected() && !m_mixerModel->inOfflineMode();
}

void LanbusDiscoveryThread::nextPass()
{
    m_step = Step::Idle;
    if (m_finished || !m_running)
        return;
    m_step = Step::BetweenPasses;
    m_passTimer->start(m_timing.passMs);
}

void LanbusDiscoveryThread::pass()
{
    if (m_finished || m_step != Step::BetweenPasses || m_mixerModel == nullptr)
        return;
    const bool isActive = active();
    if (isActive && m_startDiscovery) {
        // Already in discovery and still wanted: another round, without a second lock-on wait.
        if (m_applied) {
            announce();
            return;
        }
        m_applied = true;
        m_mixerInDiscovery = true;
        m_restored = false;
        m_mixerModel->startStopLanbusDiscovery(true);
        m_mixerModel->switchOffPhantom();
        m_step = Step::LockingOn;
        m_lockOnTimer->start(m_timing.lockOnMs);
        return;
    }
    // Also taken on the first pass when nothing was ever asked for, because m_applied begins
    // false.
    if (isActive && !m_applied) {
        m_applied = true;
        beginStop();
        return;
    }
    // Leaving the device view, a lost mixer or going offline ends a running
    // discovery too, not only one that was just asked for.
    if (!isActive && (!m_applied || m_startDiscovery)) {
        if (m_startDiscovery) {
            // The wish itself is dropped, so returning to the device view does not resume
            // discovery; it has to be asked for again.
            m_startDiscovery = false;
            emit startDiscoveryChanged(false);
        }
        m_applied = true;
        beginStop();
        return;
    }
    nextPass();
}

void LanbusDiscoveryThread::afterLockOn()
{
    if (m_startDiscovery)
        m_mixerModel->switchOnPhantom();
    announce();
}

void LanbusDiscoveryThread::announce()
{
    m_step = Step::Announcing;
    // Passed as a function rather than a value, so that it gives the state at the time it is
    // called.
    m_mixerModel->sendLanBus([this] { return m_startDiscovery && !m_finished; });
}

void LanbusDiscoveryThread::onLinesDone()
{
    if (m_step != Step::Announcing)
        return;
    emit updateSpeakerView();
    nextPass();
}

void LanbusDiscoveryThread::beginStop()
{
    // Noted before the wait, so a finish in the meantime does not send the stop twice.
    m_restored = true;
    m_mixerModel->startStopLanbusDiscovery(false);
    m_step = Step::Restoring;
    m_restoreTimer->start(m_timing.restoreMs);
}

void LanbusDiscoveryThread::afterRestore()
{
    m_mixerInDiscovery = false;
    m_mixerModel->unsetLanBusMode();
    nextPass();
}

} // namespace Vorp
