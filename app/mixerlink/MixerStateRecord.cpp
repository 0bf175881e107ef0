/*
 * Keeps the last value for each setting path and tells whether a reported line deviates from it.
 * keep() and differs() both cut the line with split(), so they agree on what a setting is. Values
 * stay as raw text and are read as numbers only when two texts differ.
 */
#include "MixerStateRecord.h"

#include <algorithm>
#include <cmath>

namespace Vorp {

namespace {

bool sameNumber(const QByteArray& a, const QByteArray& b)
{
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    // 0.5 and 0.500004 count as the same; near 2000 the tolerance grows to about 0.02. Below 1 it
    // stays at 1e-5.
    const double y = b.toDouble(&bNumber);
    // setdReal writes six significant figures; a mixer may write more.
    return aNumber && bNumber && std::abs(x - y) <= 1e-5 * std::max({ 1.0, std::abs(x), std::abs(y) });
}

} // namespace

MixerStateRecord::MixerStateRecord(int pathLimit)
    : m_pathLimit(pathLimit)
{ }

bool MixerStateRecord::isSetting(const QByteArray& line)
{
    Setting setting;
    return split(line, setting);
}

bool MixerStateRecord::split(const QByteArray& line, Setting& setting)
{
    if (!line.startsWith("SETD^") && !line.startsWith("SETS^"))
        return false;
    const int pathStart = 5;
    const int pathEnd = line.indexOf('^', pathStart);
    // Covers both a missing second "^" and an empty path.
    if (pathEnd <= pathStart)
        return false;
    setting.path = line.mid(pathStart, pathEnd - pathStart);
    setting.value = line.mid(pathEnd + 1);
    return true;
}

bool MixerStateRecord::keep(const QByteArray& line)
{
    Setting setting;
    if (!split(line, setting))
        return true;
    const auto it = m_values.find(setting.path);
    // A known path is updated even when the limit is reached, as it adds no entry.
    if (it != m_values.end()) {
        *it = setting.value;
        return true;
    }
    if (m_values.size() >= m_pathLimit)
        return false;
    m_values.insert(setting.path, setting.value);
    return true;
}

bool MixerStateRecord::differs(const QByteArray& line) const
{
    Setting setting;
    if (!split(line, setting))
        return false;
    const auto it = m_values.constFind(setting.path);
    return it != m_values.constEnd() && *it != setting.value && !sameNumber(*it, setting.value);
}

} // namespace Vorp
