#pragma once

#include <QtCore/QMap>
#include <QtCore/QMetaType>
#include <QtCore/QString>

namespace Vorp {

// One mixer found by discovery.
struct DeviceInfo
{
    // Dotted IPv4 text.
    QString ipAddress;
    // The model word the mixer reports: "wm12", "wm16" or "wm24".
    QString model;
    QString serial;

    bool operator==(const DeviceInfo& other) const
    {
        return ipAddress == other.ipAddress && model == other.model && serial == other.serial;
    }
    bool operator!=(const DeviceInfo& other) const { return !(*this == other); }
};

// Mixers by address text.
using DeviceInfoMap = QMap<QString, DeviceInfo>;

} // namespace Vorp

Q_DECLARE_METATYPE(Vorp::DeviceInfo)
