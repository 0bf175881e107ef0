/*
 * Judges the mixer's firmware report by its text alone; a report it cannot parse gives no warning.
 */
#include "MixerFirmware.h"

#include <QtCore/QList>

namespace Vorp {

std::optional<QString> MixerFirmware::outdatedVersion(const QByteArray& value)
{
    const int dash = value.indexOf('-');
    if (dash < 0)
        return std::nullopt;
    const QByteArray version = value.left(dash);
    // Only the word up to the next dash picks the limit: "3.1.6900-wm24-x" compares 6900 with
    // 6904, so "3.1.6900" is returned.
    const QByteArray suffix = value.mid(dash + 1).split('-').front();
    const QList<QByteArray> numbers = version.split('.');
    if (numbers.size() != 3)
        return std::nullopt;
    bool firstOk = false, secondOk = false, buildOk = false;
    const qint64 first = numbers[0].toLongLong(&firstOk);
    numbers[1].toLongLong(&secondOk);
    const qint64 build = numbers[2].toLongLong(&buildOk);
    if (!firstOk || !secondOk || !buildOk)
        return std::nullopt;
    const qint64 lastOutdatedBuild = suffix == "wm24" ? 6904 : 6445;
    if (first <= 0 || build <= lastOutdatedBuild)
        return QString::fromUtf8(version);
    return std::nullopt;
}

} // namespace Vorp
