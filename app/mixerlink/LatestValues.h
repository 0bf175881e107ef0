#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>

#include <map>

namespace Vorp {

// A run of the mixer's value reports between two lines whose order counts.
// A value on a path replaces whatever an earlier one set, so only the latest
// report of each path is kept, and the kept ones stay in the order they
// arrived: applying them leaves every model as applying the whole run would,
// also where one report's handler writes what another's does. A mixer that
// reports faster than the models apply then costs them at most one report a
// path, not one a report.
class LatestValues
{
public:
    // What a line is kept by when only its latest counts ("SETD^i.3.mix^"),
    // else empty: the line keeps its place among the others. Value reports
    // ("SETD^" or "SETS^", a path and one value) on the strips, returns, aux
    // masters and the master, but not those that act on other strips
    // or change what later reports mean (pairing, groups, an effect's type,
    // an instrument), and a meter frame replaces the one before it. A value
    // the check refuses is kept apart, so it never replaces a value taken.
    static QByteArray key(const QByteArray& line);

    // Puts the line in as the latest of its key; returns the cost it adds
    // (negative when it replaces a dearer line), by the given cost.
    template <typename Cost> qint64 put(const QByteArray& key, QByteArray line, Cost cost)
    {
        qint64 added = cost(line);
        const auto found = m_slots.constFind(key);
        if (found != m_slots.constEnd()) {
            const auto replaced = m_lines.find(*found);
            added -= cost(replaced->second);
            m_lines.erase(replaced);
        }
        m_slots.insert(key, m_next);
        m_lines.emplace(m_next++, std::move(line));
        return added;
    }
    // The lines kept, in the order they arrived; empties the run.
    QList<QByteArray> take();

private:
    // Arrival number to line, and key to its line's number.
    std::map<quint64, QByteArray> m_lines;
    QHash<QByteArray, quint64> m_slots;
    quint64 m_next = 0;
};

} // namespace Vorp
