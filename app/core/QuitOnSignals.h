#pragma once

#include <QtCore/QObject>

#include <csignal>

QT_FORWARD_DECLARE_CLASS(QSocketNotifier)

namespace Vorp {

// Ends the event loop the normal way on SIGTERM, SIGINT and SIGHUP (logout,
// shutdown, Ctrl-C in a terminal), so that the saves of the quit path run. The
// handler only writes to a pipe, which the event loop reads. A second signal
// finds the previous handlers back in place and acts as it would have. One
// instance at a time; its end puts the previous handlers back.
class QuitOnSignals : public QObject
{
    Q_OBJECT

public:
    explicit QuitOnSignals(QObject* parent = nullptr);
    ~QuitOnSignals() override;
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

signals:
    // Emitted from the event loop before it is asked to quit; for tests and logs.
    void received(int signalNumber);

private:
    static void handle(int signalNumber);
    void takeSignal();
    void restoreHandlers();

    static int s_pipe[2];
    static constexpr int handled[] = { SIGTERM, SIGINT, SIGHUP };
    struct sigaction m_previous[3] {};
    bool m_installed = false;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace Vorp
