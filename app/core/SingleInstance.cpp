#include "SingleInstance.h"

#include "ApplicationFolders.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

namespace Vorp {

namespace {

const QString lockName = QStringLiteral("quillon.lock");
const QString socketName = QStringLiteral("quillon.socket");
constexpr int answerWaitMs = 5000;
const QString standInHeld = QStringLiteral(
    "Quillon is already running in this session (it holds %1) but does not answer; this start ends. Quit it first.");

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

QString SingleInstance::standInLockPath() const
{
    // Named after the data folder it stands in for: a start on another data
    // folder in the same session is another instance, not this one.
    const QByteArray folder = QDir(m_lockFolder).absolutePath().toUtf8();
    const QString key = QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16));
    return QDir(m_socketFolder).filePath(QStringLiteral("quillon-%1.lock").arg(key));
}

QString SingleInstance::socketPath() const
{
    return m_socketFolder.isEmpty() ? QString() : QDir(m_socketFolder).filePath(socketName);
}

bool SingleInstance::claim()
{
    const QString held = QStringLiteral("Quillon is already running on the saved systems in %1 (in another session, "
                                        "it holds %2); this start ends. Quit it there first.")
                             .arg(QDir::toNativeSeparators(m_lockFolder));
    if (const std::optional<bool> ours = take(m_lock, lockPath(), held)) {
        if (*ours && !m_socketFolder.isEmpty()) {
            // A start made while this folder took no lock holds the stand-in
            // and runs on the same saved systems: it is the one instance.
            QLockFile standIn(standInLockPath());
            standIn.setStaleLockTime(0);
            if (take(standIn, standInLockPath(), standInHeld) == false) {
                m_lock.unlock();
                return false;
            }
        }
        if (*ours)
            listen();
        return *ours;
    }
    const QString reason = m_lock.error() == QLockFile::PermissionError
        ? QStringLiteral("the folder is read-only")
        : QStringLiteral("the folder is full or cannot be written");
    if (m_socketFolder.isEmpty()) {
        qWarning().noquote() << QStringLiteral("The instance lock could not be made in %1 (%2) and there is no runtime "
                                               "folder: a second instance cannot be detected")
                                    .arg(QDir::toNativeSeparators(lockPath()), reason);
        return true;
    }
    m_sessionLock = std::make_unique<QLockFile>(standInLockPath());
    m_sessionLock->setStaleLockTime(0);
    if (const std::optional<bool> ours = take(*m_sessionLock, standInLockPath(), standInHeld)) {
        if (*ours) {
            qWarning().noquote() << QStringLiteral("The instance lock could not be made in %1 (%2); the runtime "
                                                   "folder holds it instead, so only starts of this session are "
                                                   "detected")
                                        .arg(QDir::toNativeSeparators(lockPath()), reason);
            listen();
        }
        return *ours;
    }
    qWarning().noquote() << QStringLiteral("The instance lock could not be made in %1 (%2) nor in the runtime folder: "
                                           "a second instance cannot be detected")
                                .arg(QDir::toNativeSeparators(lockPath()), reason);
    return true;
}

std::optional<bool> SingleInstance::take(QLockFile& lock, const QString& path, const QString& held)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (lock.tryLock(0))
        return true;
    if (lock.error() != QLockFile::LockFailedError)
        return std::nullopt;
    if (askRunningInstance()) {
        qWarning() << "Quillon is already running; its window was brought forward and this start ends";
        return false;
    }
    // Nobody answers: the holder may be gone although a process of its
    // number runs, as in a container where every start gets the same
    // number. The file lock its holder keeps while alive decides.
    if (!lock.removeStaleLockFile() || !lock.tryLock(0)) {
        qWarning().noquote() << held.arg(QDir::toNativeSeparators(path));
        return false;
    }
    qInfo() << "Took over the instance lock left behind:" << path;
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
