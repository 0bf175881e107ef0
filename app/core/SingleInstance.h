#pragma once

#include <QtCore/QLockFile>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QWindow>

QT_FORWARD_DECLARE_CLASS(QLocalServer)

namespace Vorp {

// One running application per user: two would each rewrite the saved-systems
// index on quitting, and the one quitting last would drop what the other made.
// The first start holds a lock file in the user's runtime folder and listens
// on a local socket beside it; a later start finds the lock held, asks the
// running one to bring its window forward and ends. A lock left behind by a
// process that is gone is taken over, also when its process number is in use
// again.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The lock and the socket live in folder; empty: the user's runtime folder.
    explicit SingleInstance(const QString& folder = QString(), QObject* parent = nullptr);

    // True when this process is the one instance, or when no lock can be
    // made at all (the start then goes on, with a warning). False when
    // another instance runs: it has been asked to come forward (or does not
    // answer, and is left alone).
    bool claim();

    // The window a later start brings forward.
    void setWindow(QWindow* window) { m_window = window; }

private:
    QString lockPath() const;
    bool askRunningInstance() const;
    void listen();
    void bringForward();

    QString m_folder;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
    QPointer<QWindow> m_window;
};

} // namespace Vorp
