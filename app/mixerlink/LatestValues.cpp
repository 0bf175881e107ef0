/*
 * Decides which lines a later one may replace and hands back those that remain. key() cuts a
 * report down to its word and path, put() files the line under a rising arrival number in place of
 * the key's earlier line, and take() returns the lines by that number.
 */
#include "LatestValues.h"

#include "MixerValueCheck.h"

#include <algorithm>
#include <string_view>

namespace Vorp {

namespace {

// Targets whose values are all the models keep of them.
const std::string_view valueTargets[] = { "i", "hw", "l", "a", "f", "m", "mgmask" };
// Words whose handling depends on other strips or changes what later
// reports mean: they keep their order.
const std::string_view orderedWords[] = { "stereoIndex", "vca", "fxtype", "instrument" };

} // namespace

QByteArray LatestValues::key(const QByteArray& line)
{
    if (line.startsWith("VU2^"))
        return QByteArrayLiteral("VU2^");
    if (!line.startsWith("SETD^") && !line.startsWith("SETS^"))
        return QByteArray();
    // Index 5 is just past the prefix. "SETD^i.3.mix^0.5" has its next caret at 12, giving path
    // "i.3.mix", target "i" and word "mix"; an empty path or a further caret gives no key.
    const int pathEnd = line.indexOf('^', 5);
    if (pathEnd <= 5 || line.indexOf('^', pathEnd + 1) >= 0)
        return QByteArray();
    const std::string_view path(line.constData() + 5, static_cast<std::size_t>(pathEnd - 5));
    const std::string_view target = path.substr(0, path.find('.'));
    const std::string_view word = path.substr(path.rfind('.') + 1);
    if (std::find(std::begin(valueTargets), std::end(valueTargets), target) == std::end(valueTargets)
        || std::find(std::begin(orderedWords), std::end(orderedWords), word) != std::end(orderedWords))
        return QByteArray();
    const std::string_view value(line.constData() + pathEnd + 1, static_cast<std::size_t>(line.size() - pathEnd - 1));
    // The prefix stays in the key, so a SETD and a SETS report on the same path do not replace
    // each other.
    QByteArray key = line.left(pathEnd + 1);
    if (MixerValueCheck::check(path, value).outcome == MixerValueCheck::Outcome::Refused)
        key.append('!');
    return key;
}

QList<QByteArray> LatestValues::take()
{
    QList<QByteArray> lines;
    lines.reserve(static_cast<int>(m_lines.size()));
    // The map iterates by ascending number, which is the order of arrival.
    for (auto& kept : m_lines)
        lines.append(std::move(kept.second));
    m_lines.clear();
    m_slots.clear();
    return lines;
}

} // namespace Vorp
