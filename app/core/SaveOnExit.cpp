#include "SaveOnExit.h"

#include "SystemFileWriter.h"

#include <QtCore/QDebug>
#include <QtCore/QThread>

#include <atomic>
#include <cstdlib>

namespace Vorp {

namespace {

std::atomic<SystemFileWriter*> armed { nullptr };

} // namespace

SaveOnExit::SaveOnExit(SystemFileWriter& files)
{
    // atexit() cannot take a handler back: one registration serves every
    // instance of the process, and does nothing while none is armed.
    static const bool registered = std::atexit(&SaveOnExit::atExit) == 0;
    if (!registered)
        qWarning() << "No save on exit: the handler was not registered";
    armed.store(&files);
}

SaveOnExit::~SaveOnExit()
{
    armed.store(nullptr);
}

void SaveOnExit::atExit()
{
    SystemFileWriter* files = armed.exchange(nullptr);
    if (files == nullptr || !files->open())
        return;
    // The models live on the writer's thread; another thread's exit() cannot
    // read them safely.
    if (QThread::currentThread() != files->thread()) {
        qWarning() << "The process ends from another thread; the open system is not saved";
        return;
    }
    qWarning() << "The process ends without quitting (the display was lost?): saving the open system";
    files->quitSave();
}

} // namespace Vorp
