#pragma once

#include "QuillonResources.h"
#include "core/ApplicationFolders.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

namespace QuillonFuzz {

// The Qt application object an entry point needs, made before the first
// input; home, settings and the data folder point at a temporary folder of
// the run's own, so no input writes anywhere else.
inline void ensureApplication()
{
    static QTemporaryDir* home = nullptr;
    if (home != nullptr)
        return;
    home = new QTemporaryDir;
    qputenv("HOME", home->path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home->path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home->path() + QStringLiteral("/data")).toLocal8Bit());
    static int argc = 1;
    static char name[] = "quillon-fuzzer";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    Q_UNUSED(application)
    Vorp::initResources();
    Vorp::dataFolder = home->path();
    // Each input logs what it refuses: a run would drown in its lines.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

} // namespace QuillonFuzz
