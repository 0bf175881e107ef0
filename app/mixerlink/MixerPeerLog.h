#pragma once

#include "transport/SenderLogLimit.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace Vorp {

// Whether a line of the kind about the mixer at address (text; the
// simulation's, empty, counts as one sender) may be logged now through the
// limiter of the thread that logs it; untold then holds the line's tail that
// tells how many were not.
bool admitMixerLine(Vexlink3::SenderLogLimit& limit, const QString& address, const char* kind, QByteArray& untold);

} // namespace Vorp
