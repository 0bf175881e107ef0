#include "SingleInstance.h"

#include "ApplicationFolders.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <algorithm>

namespace Vorp {

namespace {

const QString lockName = QStringLiteral("quillon.lock");
const QString socketName = QStringLiteral("quillon.socket");
const QByteArray request = QByteArrayLiteral("forward\n");
// Between two tries of a holder that does not listen yet.
constexpr unsigned long retryPauseMs = 10;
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
    // A holder that has just taken the lock is not listening yet (or still
    // removes the socket a killed one left): its refusal is tried again. The
    // holder reads the request before it closes, so a written one arrives.
    QElapsedTimer asking;
    asking.start();
    while (true) {
        const int left = int(std::max<qint64>(0, m_answerWait.count() - asking.elapsed()));
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(left)) {
            socket.write(request);
            const bool sent = socket.waitForBytesWritten(left);
            socket.disconnectFromServer();
            if (sent)
                return true;
        }
        if (asking.elapsed() >= m_answerWait.count())
            return false;
        QThread::msleep(retryPauseMs);
    }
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
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { hear(socket); });
            hear(socket);
        }
    });
}

// The request is read before the connection closes: closed at once, it cut
// off a start that had not written yet, which then took this instance for
// one of another session.
void SingleInstance::hear(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < request.size())
        return;
    // Whatever it says, a later start only ever asks for the window.
    disconnect(socket, nullptr, this, nullptr);
    socket->disconnectFromServer();
    bringForward();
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
