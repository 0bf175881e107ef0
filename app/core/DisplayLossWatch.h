#pragma once

#include <QtCore/QMetaObject>

namespace Vorp {

// Turns the loss of the X display (a logout, a display server that died)
// into the application's quit, with its one save, while the program is still
// whole. Left alone, Qt's X11 platform ends the process with exit(1) from
// wherever it meets the loss: on the user-interface thread as it reads X
// events, and through Xlib's I/O error handler on any thread that talks to
// the display (the scene's render thread). exit() then tears the process
// down while the other threads run on, and two threads in it crash it.
//
// While one lives, the user-interface thread that meets the loss runs the
// receivers of the application's aboutToQuit there and then, as the event
// loop's end runs them (the save on quitting, networking stopped), and ends
// the process with exitCode, never returning into Qt's exit() or the
// teardown. Another thread that meets it is parked: the user-interface
// thread meets the loss within a turn of its event loop and ends the
// process; should it not come (it waits on the parked thread), the parked
// thread ends the process unsaved after a while. Before arm() a loss ends
// the process with no quit: the system is still opening, nothing was
// edited. After the event loop's own quit it just ends the process.
//
// Qt's xcb platform gives no hook before its exit on the user-interface
// thread but its warning ("The X11 connection broke"), so the watch reads
// the log there; the quit then runs inside Qt's message handler, where Qt
// prints further messages plainly on standard error.
//
// One instance at a time; make it once the application object (which opens
// the display) and the log handler exist.
class DisplayLossWatch
{
public:
    // Neither a quit's (0) nor a failed start's (1).
    static constexpr int exitCode = 3;

    DisplayLossWatch();
    ~DisplayLossWatch();
    DisplayLossWatch(const DisplayLossWatch&) = delete;
    DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;

    // From now on a loss is a quit; make it right before the event loop runs.
    void arm();

private:
    QMetaObject::Connection m_quitting;
};

} // namespace Vorp
