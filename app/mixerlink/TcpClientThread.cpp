/*
 * Keeps one TCP connection to a mixer on a thread of its own. The socket and both timers are
 * created in onStarted and destroyed in onFinished, on that thread, so the methods that use them
 * must run there too, as queued calls do. connectToHost opens the link, onReadyRead passes on raw
 * bytes, and silence, a lost connection or an overfull send queue ends in drop, which emits
 * disconnected once for each opening.
 */
#include "TcpClientThread.h"

#include "MixerPeerLog.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDebug>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QTcpSocket>

namespace Vorp {

TcpClientThread::TcpClientThread(const MixerLinkSettings& settings)
    : m_settings(settings)
    , m_connectionLog(m_settings.clock)
{
    // The object moves into the thread it runs, so queued calls are handled by its event loop. The
    // started and finished signals need direct connections: the first must create the socket
    // before a queued call is handled, and the second comes when the loop no longer runs.
    moveToThread(this);
    connect(this, &QThread::started, this, &TcpClientThread::onStarted, Qt::DirectConnection);
    connect(this, &QThread::finished, this, &TcpClientThread::onFinished, Qt::DirectConnection);
}

TcpClientThread::~TcpClientThread()
{
    quit();
    wait();
    // Pairs with the release store at the end of onFinished, so the destroying thread sees what
    // the teardown wrote.
    m_finished.load(std::memory_order_acquire);
}

void TcpClientThread::onStarted()
{
    m_socket = new QTcpSocket;
    // The mixer is always on the local network, whatever proxy the system names.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QTcpSocket::connected, this, &TcpClientThread::onConnected);
    connect(m_socket, &QTcpSocket::disconnected, this, &TcpClientThread::drop);
    connect(m_socket, &QTcpSocket::readyRead, this, &TcpClientThread::onReadyRead);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &TcpClientThread::onSocketError);
    m_keepAliveTimer
        = m_settings.clock->createTimer(QStringLiteral("keep-alive"), true, this, [this] { onKeepAliveTimeout(); });
    m_watchdog = m_settings.clock->createTimer(
        QStringLiteral("receive watchdog"), false, this, [this] { onWatchdogTimeout(); });
}

void TcpClientThread::onFinished()
{
    m_keepAliveTimer.reset();
    m_watchdog.reset();
    if (m_socket) {
        // Cut off before abort(), whose signals would otherwise reach drop(), and drop() uses the
        // two timers just destroyed.
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
        m_socket = nullptr;
    }
    m_connected = false;
    m_finished.store(true, std::memory_order_release);
}

void TcpClientThread::connectToHost(QString hostAddress, quint16 messagePort)
{
    if (!m_socket) {
        emit error(QStringLiteral("Network thread is not initialized"));
        return;
    }
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        return;
    m_hostAddress = hostAddress;
    m_messagePort = messagePort;
    // Set before the connection stands, so an attempt that fails also ends with disconnected().
    m_open = true;
    // A peer that never completes the connection or never speaks is dropped too.
    m_watchdog->start(m_settings.watchdogMs);
    m_socket->connectToHost(hostAddress, messagePort);
}

void TcpClientThread::disconnectFromHost()
{
    if (m_socket && (m_open || m_socket->state() != QAbstractSocket::UnconnectedState))
        drop();
}

void TcpClientThread::closeAfterSending(int boundMs)
{
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
        QDeadlineTimer deadline(boundMs);
        while (m_socket->bytesToWrite() > 0 && !deadline.hasExpired()) {
            // Each wait gets only the time left: with a bound of 200 ms and a first wait of 150,
            // the next has 50. Bytes still unsent after that are discarded by the abort in drop().
            if (!m_socket->waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
                break;
        }
    }
    disconnectFromHost();
}

void TcpClientThread::onConnected()
{
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_connected = true;
    m_watchdog->start(m_settings.watchdogMs);
    emit connected();
}

void TcpClientThread::sendMessage(QByteArray message)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    // A message may fill the queue exactly: with a limit of 1000 and 900 bytes waiting, 100 more
    // pass and 101 drop the connection.
    if (m_socket->bytesToWrite() + message.size() > m_settings.sendLimit) {
        QByteArray untold;
        if (m_connectionLog.admit(m_hostAddress, "takes no data", untold))
            qWarning().noquote() << "Mixer" << peer() << "takes no more data:" << m_socket->bytesToWrite()
                                 << "bytes wait to be sent; dropping the connection" + QString::fromLatin1(untold);
        drop();
        return;
    }
    qint64 written = 0;
    while (written < message.size()) {
        const qint64 n = m_socket->write(message.constData() + written, message.size() - written);
        if (n < 0) {
            emit error(m_socket->errorString());
            return;
        }
        written += n;
    }
    emit messageSent(message);
}

void TcpClientThread::onReadyRead()
{
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty())
        return;
    m_watchdog->start(m_settings.watchdogMs);
    emit messageReceived(bytes);
}

void TcpClientThread::onSocketError(QAbstractSocket::SocketError socketError)
{
    QByteArray untold;
    if (m_connectionLog.admit(m_hostAddress, "socket error", untold))
        qWarning().noquote() << "Mixer" << peer() << "socket error" << socketError << untold.trimmed().constData();
    // Emitted before drop(), so listeners hear the reason ahead of disconnected(). An
    // OperationError is reported but leaves the connection as it is.
    emit error(m_socket->errorString());
    if (socketError != QAbstractSocket::OperationError)
        drop();
}

void TcpClientThread::onWatchdogTimeout()
{
    QByteArray untold;
    if (m_connectionLog.admit(m_hostAddress, "silent", untold))
        qWarning().noquote() << "Mixer" << peer() << "silent for" << m_settings.watchdogMs
                             << "ms; dropping the connection" + QString::fromLatin1(untold);
    drop();
}

void TcpClientThread::startKeepAliveTimer()
{
    m_keepAliveTimer->start(m_settings.keepAliveMs);
}

void TcpClientThread::onKeepAliveTimeout()
{
    sendMessage(QByteArrayLiteral("ALIVE\n"));
    sendMessage(QByteArrayLiteral("SNAPSHOTLIST^Default\n"));
}

void TcpClientThread::drop()
{
    m_keepAliveTimer->stop();
    m_watchdog->stop();
    m_connected = false;
    // On a connected socket abort() emits the socket's disconnected signal, which enters drop()
    // again. The inner call clears m_open and emits disconnected(); the outer one then finds
    // m_open false and returns, so listeners hear of it once.
    m_socket->abort();
    if (!m_open)
        return;
    m_open = false;
    emit disconnected();
}

QString TcpClientThread::peer() const
{
    return m_hostAddress + QLatin1Char(':') + QString::number(m_messagePort);
}

} // namespace Vorp
