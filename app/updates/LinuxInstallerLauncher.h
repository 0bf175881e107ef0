#pragma once

#include "IInstallerLauncher.h"

// The application's installers are built for another platform and nothing
// here can verify their signature: every installer is refused.
class LinuxInstallerLauncher : public IInstallerLauncher
{
public:
    bool open(const QString& path) override;
};
