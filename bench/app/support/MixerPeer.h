#pragma once

// A simulated mixer on a thread of its own, as a peer on the network would
// be, and links brought past their handshake with it: only a mixer's model
// line makes a link cut what it receives into lines and hand them over.
#include "SimulatedMixer.h"
#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerLinkSettings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QThread>

namespace QuillonBench {

class MixerPeer
{
public:
    // Port 0 lets the kernel choose.
    explicit MixerPeer(const QByteArray& modelWord = "wm16", quint16 port = 0)
    {
        m_mixer.setModelWord(modelWord);
        m_mixer.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_mixer, [this, port] { m_port = m_mixer.listen(QHostAddress::LocalHost, port) ? m_mixer.port() : 0; },
            Qt::BlockingQueuedConnection);
    }
    ~MixerPeer()
    {
        QMetaObject::invokeMethod(
            &m_mixer, [this] { m_mixer.closeConnections(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    quint16 port() const { return m_port; }
    SimMixer::SimulatedMixer& mixer() { return m_mixer; }

    // For a link to this peer. The pause before the handshake completes is
    // not what is measured, and a flood the bench hands the link itself is
    // not the socket's traffic the watchdog waits for.
    Vorp::MixerLinkSettings linkSettings() const
    {
        Vorp::MixerLinkSettings settings;
        settings.port = m_port;
        settings.handshakeDelayMs = 0;
        settings.watchdogMs = 24 * 3600 * 1000;
        return settings;
    }

    // Connects a started link made with linkSettings() and returns once its
    // handshake is done.
    static bool reach(Vorp::MixerConnect& link, const QString& modelWord)
    {
        link.connectToMixer(QStringLiteral("127.0.0.1"), modelWord);
        QDeadlineTimer deadline(10000);
        while (link.disconnected() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // What the handshake announced is taken before the bench measures.
        QCoreApplication::processEvents();
        return !link.disconnected();
    }

private:
    QThread m_thread;
    SimMixer::SimulatedMixer m_mixer;
    quint16 m_port = 0;
};

} // namespace QuillonBench
