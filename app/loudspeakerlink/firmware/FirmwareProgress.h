#pragma once

#include <QtCore/QString>

namespace Vorp {

// One loudspeaker being updated: its label (name, or device number when it
// has none) and the fraction of the image it has taken.
struct FirmwareProgress
{
    QString label;
    double progress = 0;
};

} // namespace Vorp
