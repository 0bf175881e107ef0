#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtNetwork/QHostAddress>

class QUdpSocket;

namespace SimMixer {

// Answers the mixer discovery probe "hellowm-v1!" with a JSON text, as a mixer
// does, to the address and port the probe came from. Broadcasts reach it only
// when it is bound to the wildcard address: run it in the network sandbox only.
class MixerDiscoveryResponder : public QObject
{
    Q_OBJECT

public:
    explicit MixerDiscoveryResponder(QByteArray answer, QObject* parent = nullptr);

    // Binds 0.0.0.0:port with broadcast and address reuse.
    bool bind(quint16 port = 8088);
    // Takes a UDP socket already bound (made in another network namespace, for one).
    bool useSocket(qintptr descriptor);

    void setAnswer(const QByteArray& answer) { m_answer = answer; }
    // Sends the answer again to the last probe's sender, unasked.
    void answerAgain();
    // The senders of the probes received, in order.
    QList<QHostAddress> probeSenders() const { return m_probeSenders; }

signals:
    void probed(QHostAddress sender);

private:
    void onReadyRead();

    QUdpSocket* m_socket;
    QByteArray m_answer;
    QList<QHostAddress> m_probeSenders;
    quint16 m_lastProbePort = 0;
};

} // namespace SimMixer
