/*
 * Refuses each installer with a logged warning and never touches the file.
 */
#include "LinuxInstallerLauncher.h"

#include <QtCore/QtDebug>

bool LinuxInstallerLauncher::open(const QString& path)
{
    qWarning() << "Installing application updates is not available on this platform; not opening" << path;
    return false;
}
