#pragma once

#include <QtCore/QString>

// Starts a downloaded application installer. An implementation verifies the
// publisher's signature on the file before it starts anything, and refuses
// an installer it cannot verify.
class IInstallerLauncher
{
public:
    virtual ~IInstallerLauncher() = default;
    // True once the installer is running; false when it was refused or could
    // not be started.
    virtual bool open(const QString& path) = 0;
};
