#pragma once

#include <QtCore/QByteArray>

#include <deque>
#include <optional>

namespace Vorp {

// The commands waiting to be sent to a connected mixer, first in first out.
// Only one preset recall ("READPRESET^") is on the wire at a time: one given
// while another is outstanding is parked until the answer or the time-out,
// and the commands after it flow on. A recall already on the wire or parked
// is not repeated.
class MixerCommandQueue
{
public:
    explicit MixerCommandQueue(int parkedRecallLimit);

    void append(QByteArray command);

    struct Batch
    {
        // The commands to send now, each ending in "\n".
        QByteArray bytes;
        // A recall among them is now outstanding.
        bool recallSent = false;
    };
    Batch takeSendable();

    bool recallOutstanding() const { return m_recallOutstanding; }
    // Ends the outstanding recall (answered or timed out) and gives the next
    // parked one, which is to be appended again.
    std::optional<QByteArray> endRecall();

    void clear();

    static bool isRecall(const QByteArray& command) { return command.startsWith("READPRESET^"); }

private:
    std::deque<QByteArray> m_commands;
    std::deque<QByteArray> m_parked;
    int m_parkedRecallLimit;
    bool m_recallOutstanding = false;
    QByteArray m_outstanding;
};

} // namespace Vorp
