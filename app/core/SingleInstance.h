#pragma once

#include <QtCore/QLockFile>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QWindow>

#include <chrono>
#include <memory>
#include <optional>

QT_FORWARD_DECLARE_CLASS(QLocalServer)
QT_FORWARD_DECLARE_CLASS(QLocalSocket)

namespace Vorp {

// One running application per data folder: two would each rewrite the
// saved-systems index, and the one writing last would drop what the other
// made. The first start holds a lock file in the data folder, beside the
// saved systems (so two logins of one user, each with a runtime folder of its
// own, still meet), and listens on a local socket in the user's runtime
// folder; a later start finds the lock held, asks the running one to bring
// its window forward and ends, saying why. A lock left behind by a process
// that is gone is taken over, also when its process number is in use again.
// Where no lock can be made in the data folder (full, read-only), one in the
// runtime folder, named after the data folder, stands in: two starts of one
// session still meet, also when the second finds the data folder writable
// again.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The lock lives in lockFolder (empty: the user's data folder, which holds
    // the saved systems),
    // the socket in socketFolder (empty: the user's runtime folder).
    explicit SingleInstance(
        const QString& lockFolder = QString(), const QString& socketFolder = QString(), QObject* parent = nullptr);

    // True when this process is the one instance, or when no lock can be
    // made in either folder (the start then goes on, with a warning). False
    // when another instance runs: it has been asked to come forward (or does
    // not answer, and is left alone).
    bool claim();

    // The window a later start brings forward.
    void setWindow(QWindow* window) { m_window = window; }

    // How long a start keeps asking a holder of the lock that does not take
    // its request yet: one that has just taken the lock listens a moment
    // later. Only a holder silent for that long is another session's.
    void setAnswerWait(std::chrono::milliseconds wait) { m_answerWait = wait; }

private:
    // Takes lock at path, or the lock a gone holder left there: true, or
    // false when another instance holds it, or nothing when no lock can be
    // made there. held is the message of a start that ends on a holder that
    // does not answer, with %1 for the lock's path.
    std::optional<bool> take(QLockFile& lock, const QString& path, const QString& held);

    QString lockPath() const;
    QString standInLockPath() const;
    QString socketPath() const;
    bool askRunningInstance() const;
    void listen();
    void hear(QLocalSocket* socket);
    void bringForward();

    QString m_lockFolder;
    QString m_socketFolder;
    QLockFile m_lock;
    // The runtime folder's stand-in, taken only when m_lock cannot be made.
    std::unique_ptr<QLockFile> m_sessionLock;
    QLocalServer* m_server = nullptr;
    QPointer<QWindow> m_window;
    std::chrono::milliseconds m_answerWait { 3000 };
};

} // namespace Vorp
