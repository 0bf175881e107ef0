/*
 * Replies to each datagram that matches the probe exactly, on a socket from bind() or useSocket(),
 * and remembers the senders so that answerAgain() can repeat the answer to the latest one.
 */
#include "MixerDiscoveryResponder.h"

#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QUdpSocket>

namespace SimMixer {

MixerDiscoveryResponder::MixerDiscoveryResponder(QByteArray answer, QObject* parent)
    : QObject(parent)
    , m_socket(new QUdpSocket(this))
    , m_answer(std::move(answer))
{
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QUdpSocket::readyRead, this, &MixerDiscoveryResponder::onReadyRead);
}

bool MixerDiscoveryResponder::bind(quint16 port)
{
    return m_socket->bind(QHostAddress::AnyIPv4, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
}

bool MixerDiscoveryResponder::useSocket(qintptr descriptor)
{
    return m_socket->setSocketDescriptor(descriptor, QAbstractSocket::BoundState);
}

void MixerDiscoveryResponder::onReadyRead()
{
    // The whole queue is read before returning, because readyRead is not emitted for the next
    // datagram while one is left unread.
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram probe = m_socket->receiveDatagram();
        if (probe.data() != "hellowm-v1!")
            continue;
        m_probeSenders.append(probe.senderAddress());
        m_lastProbePort = static_cast<quint16>(probe.senderPort());
        m_socket->writeDatagram(m_answer, probe.senderAddress(), m_lastProbePort);
        emit probed(probe.senderAddress());
    }
}

void MixerDiscoveryResponder::answerAgain()
{
    // The port is stored along with each sender, so a list that is not empty means m_lastProbePort
    // is set.
    if (!m_probeSenders.isEmpty())
        m_socket->writeDatagram(m_answer, m_probeSenders.last(), m_lastProbePort);
}

} // namespace SimMixer
