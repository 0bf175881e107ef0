#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace Vorp {

// The check of the mixer's firmware report "a.b.c-<model word>" (the value of a
// "SETD^firmware^…" line): builds up to 6904 on a "wm24" and up to 6445 on the
// other models, and any version whose first number is 0 or less, are too old.
class MixerFirmware
{
public:
    // The version text without its suffix when the warning is due; nothing when
    // the version is recent enough or has no suffix or not exactly three numbers.
    static std::optional<QString> outdatedVersion(const QByteArray& value);
};

} // namespace Vorp
