#include "DisplayLossWatch.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace Vorp {

namespace {

enum class Stage
{
    Off, // no watch: the loss ends the process, as after the quit
    Starting, // the event loop does not run yet: nothing to save
    Armed, // the loss is a quit
    Quitting, // the quit runs or has run: nothing more to save
};

std::atomic<Stage> s_stage { Stage::Off };
QtMessageHandler s_logHandler = nullptr;
std::mutex s_parking;
std::condition_variable s_quitStarted;

// How long a thread that met the loss waits for the user-interface thread to
// start the quit. It meets the loss within a turn of its event loop, unless
// it waits on the parked thread itself (the scene's render thread): then
// nobody can save, and the process must still end.
constexpr std::chrono::seconds patience { 20 };

// Straight to the log handler: inside Qt's message handler a message would
// bypass it.
void log(const char* text)
{
    if (s_logHandler != nullptr)
        s_logHandler(QtWarningMsg, QMessageLogContext(), QString::fromLatin1(text));
}

[[noreturn]] void end()
{
    std::fflush(nullptr);
    std::_Exit(DisplayLossWatch::exitCode);
}

[[noreturn]] void park()
{
    std::unique_lock<std::mutex> lock(s_parking);
    if (!s_quitStarted.wait_for(lock, patience, [] { return s_stage.load() == Stage::Quitting; })) {
        log("The display was lost and the user-interface thread did not answer; the open system is not saved");
        end();
    }
    for (;;)
        s_quitStarted.wait(lock);
}

// The loss, met on any thread; never returns.
[[noreturn]] void lost()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread())
        park();
    Stage stage;
    {
        const std::lock_guard<std::mutex> lock(s_parking);
        stage = s_stage.exchange(Stage::Quitting);
    }
    s_quitStarted.notify_all();
    switch (stage) {
    case Stage::Armed:
        log("The display was lost: quitting");
        // What the event loop's end runs; the teardown after it would only
        // meet the lost display again.
        QMetaObject::invokeMethod(application, "aboutToQuit", Qt::DirectConnection);
        break;
    case Stage::Starting:
        log("The display was lost while starting: nothing to save");
        break;
    case Stage::Off:
    case Stage::Quitting:
        break;
    }
    end();
}

// Qt's own handler prints a line and calls Xlib's default, which exits.
int onInputOutputError(Display*)
{
    lost();
}

// Qt's xcb platform calls exit(1) right after this warning, on the
// user-interface thread; the reader of X events has met the loss before.
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (s_logHandler != nullptr)
        s_logHandler(type, context, message);
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"))
        && s_stage.load() != Stage::Off)
        lost();
}

} // namespace

DisplayLossWatch::DisplayLossWatch()
{
    if (s_stage.load() != Stage::Off) {
        qWarning("The display is already watched; this watch stays out");
        return;
    }
    // Once set, Xlib's handler stays: Qt's own would exit() while the
    // application object tears its display down after this watch.
    XSetIOErrorHandler(&onInputOutputError);
    s_logHandler = qInstallMessageHandler(&onMessage);
    s_stage = Stage::Starting;
    // A quit of the event loop's own has saved; a loss after it has nothing
    // more to save.
    m_quitting = QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
        {
            const std::lock_guard<std::mutex> lock(s_parking);
            s_stage = Stage::Quitting;
        }
        s_quitStarted.notify_all();
    });
}

DisplayLossWatch::~DisplayLossWatch()
{
    if (!m_quitting)
        return;
    QObject::disconnect(m_quitting);
    qInstallMessageHandler(s_logHandler);
    const std::lock_guard<std::mutex> lock(s_parking);
    s_stage = Stage::Off;
}

void DisplayLossWatch::arm()
{
    Stage starting = Stage::Starting;
    s_stage.compare_exchange_strong(starting, Stage::Armed);
}

} // namespace Vorp
