#include "SingleInstance.h"

#include "ApplicationFolders.h"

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

} // namespace

SingleInstance::SingleInstance(const QString& lockFolder, const QString& socketFolder, QObject* parent)
    : QObject(parent)
    , m_lockFolder(lockFolder.isEmpty() ? userDataFolder() : lockFolder)
    , m_socketFolder(
          socketFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : socketFolder)
    , m_lock(lockPath())
{
    // A live holder keeps its lock however long it runs; only a holder that
    // is gone leaves a stale one.
    m_lock.setStaleLockTime(0);
}

QString SingleInstance::lockPath() const
{
    return QDir(m_lockFolder).filePath(lockName);
}

QString SingleInstance::socketPath() const
{
    return m_socketFolder.isEmpty() ? QString() : QDir(m_socketFolder).filePath(socketName);
}

bool SingleInstance::claim()
{
    QDir().mkpath(m_lockFolder);
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() != QLockFile::LockFailedError) {
            qWarning() << "The instance lock could not be made, a second instance cannot be detected:" << lockPath();
            return true;
        }
        if (askRunningInstance()) {
            qWarning() << "Quillon is already running; its window was brought forward and this start ends";
            return false;
        }
        // Nobody answers: the holder may be gone although a process of its
        // number runs, as in a container where every start gets the same
        // number. The file lock its holder keeps while alive decides.
        if (!m_lock.removeStaleLockFile() || !m_lock.tryLock(0)) {
            qWarning().noquote() << QStringLiteral(
                "Quillon is already running on the saved systems in %1 (in another session, it holds %2); this start "
                "ends. Quit it there first.")
                                        .arg(QDir::toNativeSeparators(m_lockFolder),
                                            QDir::toNativeSeparators(lockPath()));
            return false;
        }
        qInfo() << "Took over the instance lock left behind:" << lockPath();
    }
    listen();
    return true;
}

bool SingleInstance::askRunningInstance() const
{
    if (socketPath().isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(answerWaitMs))
        return false;
    socket.write("forward\n");
    const bool sent = socket.waitForBytesWritten(answerWaitMs);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::listen()
{
    const QString path = socketPath();
    if (path.isEmpty()) {
        qWarning() << "No runtime folder: a later start cannot bring this one forward";
        return;
    }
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
