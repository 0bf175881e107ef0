#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace Vorp {

// Builds the command lines the mixer understands, without their final "\n".
// Number text is the C locale's whatever locale Qt runs in. The line format has
// no escaping, so a text field holding CR, LF or "^" would split the line: such
// a field is refused (a warning names the path or word, never the value) and the
// caller treats the change as not made.
class MixerLine
{
public:
    // "SETD^" path "^" value in general notation, six significant figures.
    static QByteArray setdReal(const QByteArray& path, double value);
    // A value as setdReal writes it. A number too small to be a normal double
    // is written as 0: the mixer's reader may not take it.
    static QByteArray real(double value);
    // "SETD^" path "^" value in fixed point with ten decimals (reverb and room parameters).
    static QByteArray setdFixed(const QByteArray& path, double value);
    // "SETD^" path "^1" or "^0".
    static QByteArray setdFlag(const QByteArray& path, bool flag);
    static QByteArray setdInteger(const QByteArray& path, qint64 value);
    static QByteArray setdMask(const QByteArray& path, quint64 mask);
    // "SETS^" path "^" text in UTF-8.
    static std::optional<QByteArray> sets(const QByteArray& path, const QString& text);
    // word "^" field "^" field …, for the preset and media commands.
    static std::optional<QByteArray> command(const QByteArray& word, const QStringList& fields);

    // Whether text can travel as one field: no CR, LF or "^".
    static bool isSafeField(const QString& text);
    // Whether a whole line holds CR or LF.
    static bool holdsLineBreak(const QByteArray& line);
    // Whether a sent line comes back into the line handler as the mixer's own
    // report: "SETD^" lines except those of ".vca" and ".stereoIndex", which the
    // mixer model applies itself.
    static bool isEchoed(const QByteArray& line);
};

} // namespace Vorp
