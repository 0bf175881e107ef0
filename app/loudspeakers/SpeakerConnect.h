#pragma once

#include <QtCore/QMutex>
#include <QtCore/QStringList>
#include <QtCore/QThread>

#include <atomic>

namespace Vorp {

// The loudspeaker's port and how long each step of its text link may wait.
struct SpeakerConnectWaits
{
    quint16 port = 3804;
    int connectMs = 3000;
    int writeMs = 100;
    int readMs = 20;
};

// A blocking text link to one loudspeaker on its own thread: queued command
// lines go out one per turn, and whatever the loudspeaker sends is read and
// dropped.
class SpeakerConnect : public QThread
{
    Q_OBJECT

public:
    using Waits = SpeakerConnectWaits;

    // Starts the thread at once.
    explicit SpeakerConnect(const QString& address, Waits waits = Waits());
    // Stops the loop and waits for the thread.
    ~SpeakerConnect() override;

    // "@set^//Node/Output Gain/Channel_1_Gain^" and the gain, six digits.
    void setGain(double gain);
    // "@set^//Node/Output Gain/Channel_1_Mute^" and "On" or "Off".
    void setMute(bool mute);
    void stop() { m_stop = true; }
    // The connection could not be made, or it ended.
    bool connectionFinished() const { return m_finished; }

protected:
    void run() override;

private:
    void queue(const QString& line);
    bool takeNext(QString& line);

    QString m_address;
    Waits m_waits;
    QMutex m_queueLock; // guards m_queue
    QStringList m_queue;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_finished { false };
};

} // namespace Vorp
