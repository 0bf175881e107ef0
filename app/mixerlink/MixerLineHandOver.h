#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>

#include <deque>
#include <functional>
#include <mutex>

namespace Vorp {

class MixerLineSink;

// Carries the lines the link's protocol thread cuts to the sink on this
// object's thread (the user-interface thread). Each batch waits in a queue
// under a lock and is announced by one queued signal, so batches and the
// link's other queued signals arrive in the order they were sent.
//
// A flood of lines is dispatched in slices: once one turn of the event loop
// has spent the slice time on lines, the rest waits for the next turn, so
// the screen and input stay live. Lines keep their order; only a link signal
// sent after lines still waiting may then come before them.
class MixerLineHandOver : public QObject
{
    Q_OBJECT

public:
    // A monotonic time in nanoseconds.
    using Clock = std::function<qint64()>;

    // By default a slice of 10 ms on the steady clock.
    explicit MixerLineHandOver(int sliceMs = 10, Clock clock = Clock());

    // On this object's thread; lines arriving without a sink are dropped.
    void setSink(MixerLineSink* sink) { m_sink = sink; }
    // From any thread.
    void post(QList<QByteArray> lines);

signals:
    // Internal: wakes this object's thread for one batch.
    void batchQueued();

protected:
    bool event(QEvent* event) override;

private:
    void deliver();
    // The next line to dispatch; false when none waits.
    bool takeLine(QByteArray& line);
    void scheduleContinuation();

    std::mutex m_mutex;
    // Guarded by m_mutex: batches posted and not yet begun.
    std::deque<QList<QByteArray>> m_batches;
    MixerLineSink* m_sink = nullptr;
    qint64 m_sliceNs;
    Clock m_clock;
    // This thread only: the batch being dispatched and its next line.
    QList<QByteArray> m_current;
    int m_next = 0;
    // This thread only: when the current turn's first line went, while a
    // turn is open; a continuation waits for the next turn.
    bool m_turnOpen = false;
    qint64 m_turnStart = 0;
    bool m_continuationPending = false;
};

} // namespace Vorp
