/*
 * Works as a chain: start() sends the first line at once, then sendNext() arms the single-shot
 * timer that calls it again for the next bus, until finish() ends the run.
 */
#include "LanBusPacer.h"

#include "MixerClock.h"

namespace Vorp {

LanBusPacer::LanBusPacer(const std::shared_ptr<MixerClock>& clock, int msPerByte)
    : m_timer(clock->createTimer(QStringLiteral("LanBus pacing"), false, this, [this] { sendNext(); }))
    , m_msPerByte(msPerByte)
{ }

LanBusPacer::~LanBusPacer() = default;

void LanBusPacer::start(int lineCount, SendLine sendLine, std::function<bool()> stop)
{
    // Starting during a run replaces it: the pending time-out is cancelled, and the abandoned run
    // emits no done().
    m_timer->stop();
    m_next = 0;
    m_lineCount = lineCount;
    m_sendLine = std::move(sendLine);
    m_stop = std::move(stop);
    sendNext();
}

void LanBusPacer::sendNext()
{
    if (m_next >= m_lineCount || (m_stop && m_stop())) {
        finish();
        return;
    }
    const int length = m_sendLine(m_next++);
    if (length <= 0 || m_next >= m_lineCount) {
        finish();
        return;
    }
    // At 10 ms a byte, a line of 40 bytes holds the next one back for 400 ms.
    m_timer->start(length * m_msPerByte);
}

void LanBusPacer::finish()
{
    // The run is cleared before done() is emitted, so a slot may call start() from it without its
    // new run being wiped.
    m_sendLine = nullptr;
    m_stop = nullptr;
    m_lineCount = 0;
    emit done();
}

} // namespace Vorp
