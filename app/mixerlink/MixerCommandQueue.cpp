/*
 * Sorts waiting commands into those that can go now and recalls that must wait. takeSendable()
 * empties m_commands in one pass, but a parked recall moves on only when the caller ends the
 * outstanding one with endRecall() and appends what that returns. There is no lock, so one thread
 * must make all the calls.
 */
#include "MixerCommandQueue.h"

#include <QtCore/QDebug>

#include <algorithm>

namespace Vorp {

MixerCommandQueue::MixerCommandQueue(int parkedRecallLimit)
    : m_parkedRecallLimit(parkedRecallLimit)
{ }

void MixerCommandQueue::append(QByteArray command)
{
    m_commands.push_back(std::move(command));
}

MixerCommandQueue::Batch MixerCommandQueue::takeSendable()
{
    Batch batch;
    for (QByteArray& command : m_commands) {
        // With recalls A and B queued as A, B, A and then a setting, A and the setting are sent, B
        // is parked and the second A is dropped.
        if (isRecall(command)) {
            // Its answer reaches every preset that waits for the name.
            if ((m_recallOutstanding && command == m_outstanding)
                || std::find(m_parked.begin(), m_parked.end(), command) != m_parked.end())
                continue;
            if (m_recallOutstanding) {
                if (static_cast<int>(m_parked.size()) >= m_parkedRecallLimit) {
                    qWarning() << "Preset recall dropped:" << m_parked.size() << "recalls are already waiting";
                    continue;
                }
                m_parked.push_back(std::move(command));
                continue;
            }
            m_recallOutstanding = true;
            // Copied, not moved, because the command is still appended to the batch below.
            m_outstanding = command;
            batch.recallSent = true;
        }
        batch.bytes.append(command).append('\n');
    }
    m_commands.clear();
    return batch;
}

std::optional<QByteArray> MixerCommandQueue::endRecall()
{
    // Cleared even when another recall is parked: otherwise the one returned here would be parked
    // again when it is appended.
    m_recallOutstanding = false;
    if (m_parked.empty())
        return std::nullopt;
    QByteArray next = std::move(m_parked.front());
    m_parked.pop_front();
    return next;
}

void MixerCommandQueue::clear()
{
    m_commands.clear();
    m_parked.clear();
    // The text in m_outstanding may stay, since it is compared only while this flag is set.
    m_recallOutstanding = false;
}

} // namespace Vorp
