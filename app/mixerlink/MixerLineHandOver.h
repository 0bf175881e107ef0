#pragma once

#include "LatestValues.h"

#include "core/TurnBudget.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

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
//
// Lines may name the peer they came from; each peer may have at most a bound
// of bytes waiting, so a peer that sends faster than this thread applies
// cannot fill memory. Past it that peer's batch is refused; what is already
// queued, from it or another peer, still arrives.
//
// Given a key for the lines whose latest alone counts (LatestValues), a run
// of such lines waiting from one peer keeps only the latest of each key, in
// arrival order, while every other line keeps its place between the runs: a
// flood of value reports then waits, and costs this thread, one line a path,
// however fast it comes.
class MixerLineHandOver : public QObject
{
    Q_OBJECT

public:
    using Clock = TurnBudget::Clock;
    // A line's key among the latest values, empty for a line whose order counts.
    using LatestKey = std::function<QByteArray(const QByteArray&)>;

    // The steady clock unless another is given; without a key every line
    // is kept.
    explicit MixerLineHandOver(
        int budgetMs, qint64 peerLimitBytes, Clock clock = Clock(), LatestKey latestKey = LatestKey());

    // What a line counts against its peer's bound: its bytes and about what
    // holding it costs besides, so that short lines are not nearly free.
    static qint64 cost(const QByteArray& line) { return line.size() + 32; }

    // On this object's thread; lines arriving without a sink are dropped.
    void setSink(MixerLineSink* sink) { m_sink = sink; }
    // From any thread. Lines of peer 0 are the link's own and not bounded.
    // False, and nothing queued, when the lines would take the bytes waiting
    // from their peer past the bound.
    bool post(QList<QByteArray> lines, quint64 peer = 0);
    // Bytes of a peer's lines waiting to be begun (any thread).
    qint64 waiting(quint64 peer) const;
    // From any thread: call runs on this object's thread in its turn.
    void post(std::function<void()> call);

private:
    // What waits: lines in order, a run of latest values, or a call.
    struct Item
    {
        QList<QByteArray> lines;
        std::unique_ptr<LatestValues> values;
        std::function<void()> call;
        quint64 peer = 0;
        qint64 cost = 0;
    };

    // The lines, with their keys when there are any, after what waits;
    // false, and nothing queued, when the peer has no room for their cost.
    bool enqueue(QList<QByteArray> lines, const std::vector<QByteArray>& keys, quint64 peer, qint64 cost);
    // The item that takes a line of this peer and kind, made when the last
    // item waiting is another's. With m_mutex held.
    Item& itemFor(quint64 peer, bool latestValue);
    // Whether the caller, with m_mutex held, is to wake this thread.
    bool wakeWanted();
    // Invoked by name from wake(): a queued call that carries no closure of
    // ours, so nothing the waking thread built is read by this one.
    Q_INVOKABLE void deliver();
    void wake();

    TurnBudget m_budget;
    const qint64 m_peerLimit;
    const LatestKey m_latestKey;
    MixerLineSink* m_sink = nullptr;

    mutable std::mutex m_mutex;
    // Guarded by m_mutex: items posted and not yet begun, the bytes of each
    // peer among them, and whether a turn to take them is on its way; at
    // most one is, so a turn of the event loop delivers once.
    std::deque<Item> m_items;
    std::map<quint64, qint64> m_waiting;
    bool m_wakePending = false;
    // This thread only: the batch being dispatched and its next line. A
    // nested event loop in a receiver goes on from there, so order holds
    // then too.
    QList<QByteArray> m_current;
    int m_next = 0;
};

} // namespace Vorp
