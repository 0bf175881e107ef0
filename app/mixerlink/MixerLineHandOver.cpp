#include "MixerLineHandOver.h"

#include "MixerLineSink.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#include <chrono>

namespace Vorp {

namespace {

// Posted when a turn begins dispatching, with high priority: it runs first
// in the next pass over the posted events, which ends the turn. Events
// posted during a pass wait for the next one.
const QEvent::Type turnEnded = static_cast<QEvent::Type>(QEvent::registerEventType());
// Dispatches the lines a spent turn left, in the next pass.
const QEvent::Type continuation = static_cast<QEvent::Type>(QEvent::registerEventType());

qint64 steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

MixerLineHandOver::MixerLineHandOver(int sliceMs, Clock clock)
    : m_sliceNs(qint64(sliceMs) * 1000000)
    , m_clock(clock ? std::move(clock) : Clock(&steadyNow))
{
    connect(this, &MixerLineHandOver::batchQueued, this, &MixerLineHandOver::deliver, Qt::QueuedConnection);
}

void MixerLineHandOver::post(QList<QByteArray> lines)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_batches.push_back(std::move(lines));
    }
    emit batchQueued();
}

bool MixerLineHandOver::event(QEvent* event)
{
    if (event->type() == turnEnded) {
        m_turnOpen = false;
        return true;
    }
    if (event->type() == continuation) {
        m_continuationPending = false;
        deliver();
        return true;
    }
    return QObject::event(event);
}

bool MixerLineHandOver::takeLine(QByteArray& line)
{
    while (m_next >= m_current.size()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_batches.empty())
            return false;
        m_current = std::move(m_batches.front());
        m_batches.pop_front();
        m_next = 0;
    }
    line = m_current.at(m_next++);
    return true;
}

void MixerLineHandOver::deliver()
{
    if (!m_turnOpen) {
        m_turnOpen = true;
        m_turnStart = m_clock();
        QCoreApplication::postEvent(this, new QEvent(turnEnded), Qt::HighEventPriority);
    }
    QByteArray line;
    while (m_clock() - m_turnStart < m_sliceNs) {
        if (!takeLine(line)) {
            m_current.clear();
            return;
        }
        if (m_sink != nullptr)
            m_sink->dispatchLine(line);
    }
    scheduleContinuation();
}

void MixerLineHandOver::scheduleContinuation()
{
    if (m_continuationPending)
        return;
    m_continuationPending = true;
    QCoreApplication::postEvent(this, new QEvent(continuation));
}

} // namespace Vorp
