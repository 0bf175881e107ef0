/*
 * Sends text commands to one loudspeaker over TCP from a thread of its own, started by the
 * constructor. The setters only append a line to the queue and return; run() takes the lines out
 * in order and writes them until it is stopped or the connection ends.
 */
#include "SpeakerConnect.h"

#include <QtCore/QMutexLocker>
#include <QtNetwork/QTcpSocket>

#include <array>

namespace Vorp {

SpeakerConnect::SpeakerConnect(const QString& address, Waits waits)
    : m_address(address)
    , m_waits(waits)
{
    start(QThread::InheritPriority);
}

SpeakerConnect::~SpeakerConnect()
{
    // Set before wait(), which returns only once run() has seen the flag or ended by itself.
    m_stop = true;
    wait();
}

void SpeakerConnect::setGain(double gain)
{
    // Six significant digits at most: a gain of -12.5 is sent as "-12.5".
    queue(QStringLiteral("@set^//Node/Output Gain/Channel_1_Gain^") + QString::number(gain, 'g', 6));
}

void SpeakerConnect::setMute(bool mute)
{
    queue(QStringLiteral("@set^//Node/Output Gain/Channel_1_Mute^")
        + (mute ? QStringLiteral("On") : QStringLiteral("Off")));
}

void SpeakerConnect::queue(const QString& line)
{
    QMutexLocker lock(&m_queueLock);
    m_queue.append(line);
}

bool SpeakerConnect::takeNext(QString& line)
{
    QMutexLocker lock(&m_queueLock);
    if (m_queue.isEmpty())
        return false;
    line = m_queue.takeFirst();
    return true;
}

void SpeakerConnect::run()
{
    // The socket belongs to this thread for its whole life.
    QTcpSocket socket;
    socket.connectToHost(m_address, m_waits.port);
    if (!socket.waitForConnected(m_waits.connectMs)) {
        m_finished = true;
        return;
    }
    std::array<char, 16384> received {};
    while (!m_stop && socket.state() == QAbstractSocket::ConnectedState) {
        QString line;
        if (takeNext(line)) {
            const QByteArray bytes = line.toUtf8() + '\n';
            qint64 written = 0;
            while (written < bytes.size()) {
                // write() may accept only part of the line, so the rest is offered again from the
                // offset reached.
                const qint64 sent = socket.write(bytes.constData() + written, bytes.size() - written);
                if (sent < 0)
                    break;
                written += sent;
                socket.waitForBytesWritten(m_waits.writeMs);
            }
        }
        // This wait also paces the loop when the queue is empty. What arrives is read and dropped.
        if (socket.waitForReadyRead(m_waits.readMs))
            socket.read(received.data(), static_cast<qint64>(received.size()));
    }
    m_finished = true;
}

} // namespace Vorp
