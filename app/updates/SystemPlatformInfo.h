#pragma once

#include "IPlatformInfo.h"

// The running system, read through Qt.
class SystemPlatformInfo : public IPlatformInfo
{
public:
    QString productType() const override;
    QString productVersion() const override;
    QString localeName() const override;
    QSize screenPixels() const override;
};
