/*
 * Builds a device's store path, testing the trimmed id first so that a refused one never gets
 * joined to the folder.
 */
#include "LanBusStorePath.h"

#include "core/ApplicationFolders.h"
#include "core/FlatName.h"

namespace Vorp {

QString lanbusStorePath(const QString& deviceId, const QString& extension)
{
    const QString id = deviceId.trimmed();
    if (!isFlatName(id))
        return {};
    return flatNamePath(dataFolder + QStringLiteral("/lanbus"), id + extension);
}

} // namespace Vorp
