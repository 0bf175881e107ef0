#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>

#include <deque>
#include <mutex>

namespace Vorp {

class MixerLineSink;

// Carries the lines the link's protocol thread cuts to the sink on this
// object's thread (the user-interface thread). Each batch waits in a queue
// under a lock and is announced by one queued signal, which delivers exactly
// one batch: batches and the link's other queued signals arrive in the order
// they were sent.
class MixerLineHandOver : public QObject
{
    Q_OBJECT

public:
    MixerLineHandOver();

    // On this object's thread; lines arriving without a sink are dropped.
    void setSink(MixerLineSink* sink) { m_sink = sink; }
    // From any thread.
    void post(QList<QByteArray> lines);

signals:
    // Internal: wakes this object's thread for one batch.
    void batchQueued();

private:
    void deliverBatch();

    std::mutex m_mutex;
    // Guarded by m_mutex: batches posted and not yet delivered.
    std::deque<QList<QByteArray>> m_batches;
    MixerLineSink* m_sink = nullptr;
};

} // namespace Vorp
