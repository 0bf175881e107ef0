/*
 * Turns a signal into a normal quit by way of a pipe: the handler writes the signal's number, the
 * notifier wakes takeSignal() in the event loop, and that restores the old handlers, announces the
 * signal and quits. The pipe is static because a signal handler gets no object, and its
 * descriptors also mark that an instance is active.
 */
#include "QuitOnSignals.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace Vorp {

int QuitOnSignals::s_pipe[2] = { -1, -1 };

QuitOnSignals::QuitOnSignals(QObject* parent)
    : QObject(parent)
{
    if (s_pipe[0] >= 0) {
        qWarning("Signals are already handled; this handler stays out");
        return;
    }
    // Non-blocking, so that the handler cannot stall on a full pipe, nor takeSignal() on an empty
    // one.
    if (pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("No pipe for signals (%s): they end the application without its saves", std::strerror(errno));
        s_pipe[0] = s_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitOnSignals::takeSignal);
    struct sigaction action
    {
    };
    // Installed last, when the pipe and its reader are ready.
    action.sa_handler = &QuitOnSignals::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(handled); ++i)
        sigaction(handled[i], &action, &m_previous[i]);
    m_installed = true;
}

QuitOnSignals::~QuitOnSignals()
{
    restoreHandlers();
    // Without a notifier this instance does not own the pipe, which another one may be using.
    if (m_notifier == nullptr)
        return;
    delete m_notifier;
    close(s_pipe[0]);
    close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

void QuitOnSignals::handle(int signalNumber)
{
    // Only what a signal handler may do: one write, errno kept.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a quit.
    [[maybe_unused]] const ssize_t written = write(s_pipe[1], &byte, 1);
    errno = savedErrno;
}

void QuitOnSignals::takeSignal()
{
    unsigned char byte = 0;
    if (read(s_pipe[0], &byte, 1) != 1)
        return;
    // A second signal acts as it would without us: it ends a quit that hangs.
    restoreHandlers();
    qInfo("Quitting on signal %d", int(byte));
    emit received(byte);
    QCoreApplication::quit();
}

void QuitOnSignals::restoreHandlers()
{
    if (!m_installed)
        return;
    m_installed = false;
    for (std::size_t i = 0; i < std::size(handled); ++i)
        sigaction(handled[i], &m_previous[i], nullptr);
}

} // namespace Vorp
