#include "SingleInstance.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

namespace Vorp {

namespace {

const QString lockName = QStringLiteral("quillon.lock");
const QString socketName = QStringLiteral("quillon.socket");
constexpr int answerWaitMs = 5000;

QString chosenFolder(const QString& folder)
{
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder;
}

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_folder(chosenFolder(folder))
    , m_lock(lockPath())
{
    // A live holder keeps its lock however long it runs; only a holder that
    // is gone leaves a stale one.
    m_lock.setStaleLockTime(0);
}

QString SingleInstance::lockPath() const
{
    return QDir(m_folder).filePath(lockName);
}

bool SingleInstance::claim()
{
    if (m_folder.isEmpty()) {
        qWarning() << "No runtime folder: a second instance cannot be detected";
        return true;
    }
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() != QLockFile::LockFailedError) {
            qWarning() << "The instance lock could not be made, a second instance cannot be detected:" << lockPath();
            return true;
        }
        if (askRunningInstance()) {
            qInfo() << "Quillon is already running; this start ends";
            return false;
        }
        // Nobody answers: the holder may be gone although a process of its
        // number runs, as in a container where every start gets the same
        // number. The file lock its holder keeps while alive decides.
        if (!m_lock.removeStaleLockFile() || !m_lock.tryLock(0)) {
            qWarning() << "Another instance holds" << lockPath() << "but does not answer; this start ends";
            return false;
        }
        qInfo() << "Took over the instance lock left behind:" << lockPath();
    }
    listen();
    return true;
}

bool SingleInstance::askRunningInstance() const
{
    QLocalSocket socket;
    socket.connectToServer(QDir(m_folder).filePath(socketName));
    if (!socket.waitForConnected(answerWaitMs))
        return false;
    socket.write("forward\n");
    const bool sent = socket.waitForBytesWritten(answerWaitMs);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::listen()
{
    const QString path = QDir(m_folder).filePath(socketName);
    // A socket file left by a killed holder of the lock is ours now.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        qWarning() << "A later start cannot reach this instance:" << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            // Whatever it says, a later start only ever asks for the window.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
        }
        bringForward();
    });
}

void SingleInstance::bringForward()
{
    if (m_window.isNull())
        return;
    m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

} // namespace Vorp
