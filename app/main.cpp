#include "QuillonResources.h"
#include "shell/ApplicationMain.h"

#include <QtCore/QByteArray>

int main(int argc, char* argv[])
{
    // The scene's QML is compiled into the program; only Qt's own controls
    // would still go through the run-time cache, and a cache file cut short
    // (by a full disk) crashed the QML engine at every start until deleted by
    // hand. Compiling those few at start costs no measurable time.
    qputenv("QML_DISABLE_DISK_CACHE", "1");
    Vorp::initResources();
    return Vorp::runApplication(argc, argv);
}
