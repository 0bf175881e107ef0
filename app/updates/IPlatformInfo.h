#pragma once

#include <QtCore/QSize>
#include <QtCore/QString>

// What usage analytics reports of the machine it runs on.
class IPlatformInfo
{
public:
    virtual ~IPlatformInfo() = default;
    // The operating system's product type and version ("windows", "10").
    virtual QString productType() const = 0;
    virtual QString productVersion() const = 0;
    // The system locale's name as the locale gives it ("en_US").
    virtual QString localeName() const = 0;
    // The primary screen in device pixels; empty without a screen.
    virtual QSize screenPixels() const = 0;
};
