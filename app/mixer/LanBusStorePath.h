#pragma once

#include <QtCore/QString>

namespace Vorp {

// The file of a LanBus device in the per-device channel store below the data
// folder's "lanbus": the device id (as the mixer reports it, trimmed) with
// extension (".json", ".preset"). The id comes from the network, so it must be
// one flat name; for any other id there is no path (empty), and callers take
// that as "nothing stored" and store nothing.
QString lanbusStorePath(const QString& deviceId, const QString& extension);

} // namespace Vorp
