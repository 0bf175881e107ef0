/*
 * Queues batches of lines and callbacks under a mutex and plays them back in slices on the
 * object's own thread. Both post() overloads append to m_items and, when no turn is pending, queue
 * a deliver() call through wake(). deliver() unpacks one item at a time into m_current, feeds its
 * lines to the sink, and queues another turn if work is left when the budget runs out. The mutex
 * is not held while the sink or a callback runs.
 */
#include "MixerLineHandOver.h"

#include "MixerLineSink.h"

namespace Vorp {

MixerLineHandOver::MixerLineHandOver(int budgetMs, qint64 peerLimitBytes, Clock clock, LatestKey latestKey)
    : m_budget(budgetMs, std::move(clock))
    , m_peerLimit(peerLimitBytes)
    , m_latestKey(std::move(latestKey))
{ }

bool MixerLineHandOver::post(QList<QByteArray> lines, quint64 peer)
{
    if (lines.isEmpty())
        return true;
    // Costs and keys are worked out before the mutex is taken, so scanning a long batch does not
    // hold up deliver().
    qint64 cost = 0;
    if (peer != 0) {
        for (const QByteArray& line : qAsConst(lines))
            cost += MixerLineHandOver::cost(line);
    }
    std::vector<QByteArray> keys;
    if (m_latestKey) {
        keys.reserve(static_cast<std::size_t>(lines.size()));
        for (const QByteArray& line : qAsConst(lines))
            keys.push_back(m_latestKey(line));
    }
    return enqueue(std::move(lines), keys, peer, cost);
}

void MixerLineHandOver::post(std::function<void()> call)
{
    bool wakeNeeded = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_items.emplace_back();
        m_items.back().call = std::move(call);
        wakeNeeded = wakeWanted();
    }
    if (wakeNeeded)
        wake();
}

qint64 MixerLineHandOver::waiting(quint64 peer) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_waiting.find(peer);
    return found != m_waiting.end() ? found->second : 0;
}

bool MixerLineHandOver::enqueue(QList<QByteArray> lines, const std::vector<QByteArray>& keys, quint64 peer, qint64 cost)
{
    const auto lineCost = [peer](const QByteArray& line) { return peer != 0 ? MixerLineHandOver::cost(line) : 0; };
    bool wakeNeeded = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (peer != 0) {
            // Room for every line, as if none replaced another.
            const auto found = m_waiting.find(peer);
            // The batch is accepted or refused whole. With a limit of 1000 and 900 waiting, two
            // lines of 20 bytes cost 2 * (20 + 32) = 104, and 1004 is refused; exactly 1000 would
            // still fit.
            if ((found != m_waiting.end() ? found->second : 0) + cost > m_peerLimit)
                return false;
        }
        qint64 added = 0;
        for (int i = 0; i < lines.size(); ++i) {
            const QByteArray* key = keys.empty() ? nullptr : &keys[static_cast<std::size_t>(i)];
            Item& item = itemFor(peer, key != nullptr && !key->isEmpty());
            qint64 lineAdded = 0;
            if (item.values) {
                lineAdded = item.values->put(*key, std::move(lines[i]), lineCost);
            } else {
                lineAdded = lineCost(lines.at(i));
                item.lines.append(std::move(lines[i]));
            }
            item.cost += lineAdded;
            added += lineAdded;
        }
        // Keeps a peer's total equal to the summed cost of its queued items, and drops the entry
        // at zero so that the map does not grow with peers long gone.
        if (added != 0 && (m_waiting[peer] += added) == 0)
            m_waiting.erase(peer);
        wakeNeeded = wakeWanted();
    }
    if (wakeNeeded)
        wake();
    return true;
}

// Looks only at the last item, since joining an earlier one would move a line ahead of what was
// posted after it. Keyed, keyed, plain, keyed from one peer makes three items.
MixerLineHandOver::Item& MixerLineHandOver::itemFor(quint64 peer, bool latestValue)
{
    if (!m_items.empty()) {
        Item& last = m_items.back();
        if (!last.call && last.peer == peer && (last.values != nullptr) == latestValue)
            return last;
    }
    m_items.emplace_back();
    Item& item = m_items.back();
    item.peer = peer;
    if (latestValue)
        item.values = std::make_unique<LatestValues>();
    return item;
}

bool MixerLineHandOver::wakeWanted()
{
    const bool wanted = !m_wakePending;
    m_wakePending = true;
    return wanted;
}

void MixerLineHandOver::wake()
{
    // Queued even on this thread, so a sink or callback that posts does not run deliver() from
    // inside its own post().
    QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
}

void MixerLineHandOver::deliver()
{
    {
        // Cleared before anything is taken, so that a post arriving after this turn's last look at
        // the queue still queues a turn.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wakePending = false;
    }
    m_budget.begin();
    // At least one step a turn, so that any budget makes progress.
    do {
        // m_next moves on before the sink is called, so a nested deliver() starts at the following
        // line and does not repeat this one.
        if (m_next < m_current.size()) {
            // A copy: a nested event loop in the sink may replace the batch.
            const QByteArray line = m_current.at(m_next++);
            if (m_sink != nullptr)
                m_sink->dispatchLine(line);
            continue;
        }
        Item item;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_items.empty()) {
                m_current = QList<QByteArray>();
                m_next = 0;
                return;
            }
            item = std::move(m_items.front());
            m_items.pop_front();
            // A batch stops counting against its peer once begun, even while its lines still wait
            // in m_current.
            if (item.cost != 0) {
                const auto waiting = m_waiting.find(item.peer);
                waiting->second -= item.cost;
                if (waiting->second == 0)
                    m_waiting.erase(waiting);
            }
        }
        if (item.call) {
            // Run without the lock: std::mutex is not recursive, and the callback may post.
            item.call();
        } else if (item.values) {
            m_current = item.values->take();
            m_next = 0;
        } else {
            m_current = std::move(item.lines);
            m_next = 0;
        }
    } while (!m_budget.spent());

    const bool lineLeft = m_next < m_current.size();
    bool wakeNeeded = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wakeNeeded = (lineLeft || !m_items.empty()) && !m_wakePending;
        m_wakePending = m_wakePending || wakeNeeded;
    }
    if (wakeNeeded)
        wake();
}

} // namespace Vorp
