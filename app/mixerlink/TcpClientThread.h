#pragma once

#include "MixerLinkSettings.h"
#include "MixerPeerLog.h"

#include <QtCore/QThread>
#include <QtNetwork/QAbstractSocket>

#include <atomic>
#include <memory>

class QTcpSocket;

namespace Vorp {

class MixerTimer;

// The mixer link's socket thread: owns the TCP socket to the mixer, the
// keep-alive and the receive watchdog. It only writes what the protocol thread
// gives it and forwards what it reads. The object lives in its own thread, so
// its slots run there; reach them through queued signals.
class TcpClientThread : public QThread
{
    Q_OBJECT

public:
    explicit TcpClientThread(const MixerLinkSettings& settings);
    ~TcpClientThread() override;

    // From any thread.
    bool isConnected() const { return m_connected; }

public slots:
    void connectToHost(QString hostAddress, quint16 messagePort);
    void disconnectFromHost();
    // Lets what is written leave (for at most boundMs), then closes.
    void closeAfterSending(int boundMs);
    void sendMessage(QByteArray message);
    void startKeepAliveTimer();

signals:
    // The protocol thread connects to these.
    void connected();
    // Once per connection or attempt that is lost, failed or closed.
    void disconnected();
    // After message was handed to the socket.
    void messageSent(QByteArray message);
    void messageReceived(QByteArray bytes);
    void error(QString text);

private:
    void onStarted();
    void onFinished();
    void onConnected();
    void onReadyRead();
    void onSocketError(QAbstractSocket::SocketError socketError);
    void onWatchdogTimeout();
    void onKeepAliveTimeout();
    // Aborts the socket and reports the loss, once per connection.
    void drop();
    QString peer() const;

    MixerLinkSettings m_settings;
    QTcpSocket* m_socket = nullptr;
    std::unique_ptr<MixerTimer> m_keepAliveTimer;
    std::unique_ptr<MixerTimer> m_watchdog;
    QString m_hostAddress;
    quint16 m_messagePort = 0;
    // A connection or attempt is open and its loss not yet reported.
    bool m_open = false;
    std::atomic<bool> m_connected { false };
    // Errors and silences a mixer causes once a connection; this thread's.
    MixerPeerLog m_connectionLog;
    // Set last by the finishing thread and read after wait(): orders its work
    // before the destructor for ThreadSanitizer, which does not see Qt's own
    // synchronisation.
    std::atomic<bool> m_finished { false };
};

} // namespace Vorp
