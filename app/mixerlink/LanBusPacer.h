#pragma once

#include <QtCore/QObject>

#include <functional>
#include <memory>

namespace Vorp {

class MixerClock;
class MixerTimer;

// Sends the LanBus lines one output bus at a time on this object's thread,
// waiting after each line (but the last) as long as the mixer takes to act
// on it: its length in bytes times a fixed time per byte. Before each line it
// asks whether to stop.
class LanBusPacer : public QObject
{
    Q_OBJECT

public:
    // Sends the line of one bus and returns its length in bytes, 0 when it was refused.
    using SendLine = std::function<int(int bus)>;

    LanBusPacer(const std::shared_ptr<MixerClock>& clock, int msPerByte);
    ~LanBusPacer() override;

    // Starts over with buses 0 to lineCount - 1.
    void start(int lineCount, SendLine sendLine, std::function<bool()> stop);

signals:
    // The last line was sent, or the run stopped; the link relays it.
    void done();

private:
    void sendNext();
    void finish();

    std::unique_ptr<MixerTimer> m_timer;
    int m_msPerByte;
    int m_next = 0;
    int m_lineCount = 0;
    SendLine m_sendLine;
    std::function<bool()> m_stop;
};

} // namespace Vorp
