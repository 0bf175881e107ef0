#include "MixerLineHandOver.h"

#include "MixerLineSink.h"

namespace Vorp {

MixerLineHandOver::MixerLineHandOver(int budgetMs, qint64 peerLimitBytes, Clock clock)
    : m_budget(budgetMs, std::move(clock))
    , m_peerLimit(peerLimitBytes)
{ }

bool MixerLineHandOver::post(QList<QByteArray> lines, quint64 peer)
{
    if (lines.isEmpty())
        return true;
    qint64 cost = 0;
    if (peer != 0) {
        for (const QByteArray& line : qAsConst(lines))
            cost += MixerLineHandOver::cost(line);
    }
    return enqueue(Item { std::move(lines), nullptr, peer, cost });
}

void MixerLineHandOver::post(std::function<void()> call)
{
    enqueue(Item { QList<QByteArray>(), std::move(call) });
}

qint64 MixerLineHandOver::waiting(quint64 peer) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_waiting.find(peer);
    return found != m_waiting.end() ? found->second : 0;
}

bool MixerLineHandOver::enqueue(Item item)
{
    bool wakeNeeded = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (item.peer != 0) {
            qint64& waiting = m_waiting[item.peer];
            if (waiting + item.cost > m_peerLimit) {
                if (waiting == 0)
                    m_waiting.erase(item.peer);
                return false;
            }
            waiting += item.cost;
        }
        m_items.push_back(std::move(item));
        wakeNeeded = !m_wakePending;
        m_wakePending = true;
    }
    if (wakeNeeded)
        wake();
    return true;
}

void MixerLineHandOver::wake()
{
    QMetaObject::invokeMethod(
        this, [this] { deliver(); }, Qt::QueuedConnection);
}

void MixerLineHandOver::deliver()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wakePending = false;
    }
    m_budget.begin();
    // At least one step a turn, so that any budget makes progress.
    do {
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
            if (item.cost != 0) {
                const auto waiting = m_waiting.find(item.peer);
                waiting->second -= item.cost;
                if (waiting->second == 0)
                    m_waiting.erase(waiting);
            }
        }
        if (item.call) {
            item.call();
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
