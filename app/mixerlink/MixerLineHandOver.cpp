#include "MixerLineHandOver.h"

#include "MixerLineSink.h"

namespace Vorp {

MixerLineHandOver::MixerLineHandOver()
{
    connect(this, &MixerLineHandOver::batchQueued, this, &MixerLineHandOver::deliverBatch, Qt::QueuedConnection);
}

void MixerLineHandOver::post(QList<QByteArray> lines)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_batches.push_back(std::move(lines));
    }
    emit batchQueued();
}

void MixerLineHandOver::deliverBatch()
{
    QList<QByteArray> lines;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_batches.empty())
            return;
        lines = std::move(m_batches.front());
        m_batches.pop_front();
    }
    if (!m_sink)
        return;
    for (const QByteArray& line : qAsConst(lines))
        m_sink->dispatchLine(line);
}

} // namespace Vorp
