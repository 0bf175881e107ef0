/*
 * Looks up each limit in the settings at every call, so a changed value applies from the next call
 * on. The public getters supply a key and a default to value(), through count() where an int is
 * needed.
 */
#include "InputBounds.h"

#include <QtCore/QSettings>

#include <limits>

namespace Vorp {

qint64 InputBounds::value(const QString& key, qint64 fallback)
{
    bool ok = false;
    const qint64 stored = QSettings().value(QStringLiteral("Bounds/") + key).toLongLong(&ok);
    // Text that is no number clears ok, and a stored 0 or -5 fails the second test; both give the
    // fallback.
    return ok && stored > 0 ? stored : fallback;
}

int InputBounds::count(const QString& key, int fallback)
{
    // Capped while still 64 bits wide: 3000000000 becomes 2147483647 instead of turning negative
    // in the cast.
    return static_cast<int>(qMin<qint64>(value(key, fallback), std::numeric_limits<int>::max()));
}

int InputBounds::seenListEntries()
{
    return count(QStringLiteral("SeenListEntries"), 1000);
}

int InputBounds::loudspeakerNodes()
{
    return count(QStringLiteral("LoudspeakerNodes"), 256);
}

int InputBounds::loudspeakerNodesPerAddress()
{
    return count(QStringLiteral("LoudspeakerNodesPerAddress"), 4);
}

int InputBounds::loudspeakerEventsPerNode()
{
    return count(QStringLiteral("LoudspeakerEventsPerNode"), 4096);
}

int InputBounds::savedSystems()
{
    return count(QStringLiteral("SavedSystems"), 20000);
}

int InputBounds::lanBusDeviceIds()
{
    return count(QStringLiteral("LanBusDeviceIds"), 256);
}

qint64 InputBounds::mixerLineBytesWaiting()
{
    return value(QStringLiteral("MixerLineBytesWaiting"), qint64(16) * 1024 * 1024);
}

qint64 InputBounds::installerBytes()
{
    return value(QStringLiteral("InstallerBytes"), qint64(512) * 1024 * 1024);
}

} // namespace Vorp
