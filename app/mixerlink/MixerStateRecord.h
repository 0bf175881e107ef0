#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>

namespace Vorp {

// The system's mixer values as the wire last carried them: the setting lines
// ("SETD^" or "SETS^" path "^" value) the application gave and the mixer
// reports it took. A mixer back after a loss is compared with it before
// anything it reports is taken. Paths past the limit are not kept (and not
// compared), so a mixer inventing paths cannot grow it.
class MixerStateRecord
{
public:
    explicit MixerStateRecord(int pathLimit);

    // Whether the line sets a value: a "SETD^" or "SETS^" line with a path.
    static bool isSetting(const QByteArray& line);
    // Keeps the value of a setting line; other lines are ignored. False when
    // its path is new and the limit is reached.
    bool keep(const QByteArray& line);
    // Whether a setting line reports another value than the one kept for its
    // path. Numbers are compared as numbers, to the six significant figures
    // the application writes; a path never kept differs from nothing.
    bool differs(const QByteArray& line) const;

private:
    struct Setting
    {
        QByteArray path;
        QByteArray value;
    };
    static bool split(const QByteArray& line, Setting& setting);

    const int m_pathLimit;
    QHash<QByteArray, QByteArray> m_values;
};

} // namespace Vorp
