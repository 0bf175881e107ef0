#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>

#include <deque>
#include <functional>
#include <mutex>

namespace Vorp {

class MixerLineSink;

// Carries what the link's protocol thread hands to this object's thread (the
// user-interface thread): the lines it cuts, for the sink, and its signals.
// Both wait in one queue and are taken in the order they were posted, so a
// signal reaches its receivers only after every line posted before it.
//
// A flood of lines is taken in slices: one turn of the event loop spends
// about the budget on the queue and leaves the rest for a later turn, behind
// what else the loop has to do, so the screen and input stay live.
class MixerLineHandOver : public QObject
{
    Q_OBJECT

public:
    // A monotonic time in nanoseconds.
    using Clock = std::function<qint64()>;

    // The steady clock unless another is given.
    explicit MixerLineHandOver(int budgetMs, Clock clock = Clock());

    // On this object's thread; lines arriving without a sink are dropped.
    void setSink(MixerLineSink* sink) { m_sink = sink; }
    // From any thread.
    void post(QList<QByteArray> lines);
    // From any thread: call runs on this object's thread in its turn.
    void post(std::function<void()> call);

private:
    struct Item
    {
        QList<QByteArray> lines;
        std::function<void()> call;
    };

    void enqueue(Item item);
    void deliver();
    void wake();

    const qint64 m_budgetNs;
    const Clock m_clock;
    MixerLineSink* m_sink = nullptr;

    std::mutex m_mutex;
    // Guarded by m_mutex: items posted and not yet begun, and whether a turn
    // to take them is on its way; at most one is, so a turn of the event
    // loop delivers once.
    std::deque<Item> m_items;
    bool m_wakePending = false;
    // This thread only: the batch being dispatched and its next line. A nested event loop in a receiver goes on
    // from there, so order holds then too.
    QList<QByteArray> m_current;
    int m_next = 0;
};

} // namespace Vorp
