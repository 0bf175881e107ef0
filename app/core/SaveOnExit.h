#pragma once

namespace Vorp {

class SystemFileWriter;

// Qt's X11 platform ends the process with exit() when the connection to the
// X server breaks (a logout, a display server that died): the event loop
// never returns, so neither the quit path nor its save runs. While one of
// these lives, an exit() on the writer's thread first has the writer do its
// save on quitting. It runs while exit() tears the process down, after the
// static objects made later than this one are gone, so it is the last
// resort; the autosave's ceiling bounds what is lost when it fails. One
// instance at a time; make it right before the event loop runs.
class SaveOnExit
{
public:
    explicit SaveOnExit(SystemFileWriter& files);
    ~SaveOnExit();
    SaveOnExit(const SaveOnExit&) = delete;
    SaveOnExit& operator=(const SaveOnExit&) = delete;

private:
    static void atExit();
};

} // namespace Vorp
