/*
 * Turns parameter changes into protocol lines by joining a path and its formatted value with
 * carets. The numeric and flag builders end in setd; free text goes through sets or command, where
 * isSafeField can refuse the line. A path or command word is joined as given, so the caller has to
 * keep it free of carets and line breaks.
 */
#include "MixerLine.h"

#include <QtCore/QDebug>

#include <cmath>

namespace Vorp {

namespace {

QByteArray setd(const QByteArray& path, const QByteArray& value)
{
    QByteArray line;
    // The 6 is the five characters of "SETD^" plus the caret before the value.
    line.reserve(6 + path.size() + value.size());
    line.append("SETD^", 5).append(path).append('^').append(value);
    return line;
}

} // namespace

QByteArray MixerLine::setdReal(const QByteArray& path, double value)
{
    return setd(path, real(value));
}

QByteArray MixerLine::real(double value)
{
    // Six significant figures turn 0.12345678 into "0.123457" and 1234567 into "1.23457e+06".
    return QByteArray::number(std::fpclassify(value) == FP_SUBNORMAL ? 0.0 : value, 'g', 6);
}

QByteArray MixerLine::setdFixed(const QByteArray& path, double value)
{
    return setd(path, QByteArray::number(value, 'f', 10));
}

QByteArray MixerLine::setdFlag(const QByteArray& path, bool flag)
{
    return setd(path, flag ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
}

QByteArray MixerLine::setdInteger(const QByteArray& path, qint64 value)
{
    return setd(path, QByteArray::number(value));
}

QByteArray MixerLine::setdMask(const QByteArray& path, quint64 mask)
{
    return setd(path, QByteArray::number(mask));
}

std::optional<QByteArray> MixerLine::sets(const QByteArray& path, const QString& text)
{
    if (!isSafeField(text)) {
        qWarning().noquote() << "Mixer text for" << QString::fromUtf8(path)
                             << "not sent: it holds a line break or a caret";
        return std::nullopt;
    }
    return QByteArrayLiteral("SETS^") + path + '^' + text.toUtf8();
}

std::optional<QByteArray> MixerLine::command(const QByteArray& word, const QStringList& fields)
{
    QByteArray line = word;
    for (const QString& field : fields) {
        if (!isSafeField(field)) {
            qWarning().noquote() << "Mixer command" << QString::fromUtf8(word)
                                 << "not sent: a field holds a line break or a caret";
            // One bad field drops the whole command, because leaving it out would shift the later
            // fields.
            return std::nullopt;
        }
        line.append('^').append(field.toUtf8());
    }
    return line;
}

bool MixerLine::isSafeField(const QString& text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('^'))
            return false;
    }
    return true;
}

bool MixerLine::holdsLineBreak(const QByteArray& line)
{
    return line.contains('\n') || line.contains('\r');
}

bool MixerLine::isEchoed(const QByteArray& line)
{
    // "SETD^i.0.mix^0.5" counts as echoed, "SETD^i.0.vca^1" and "SETS^" lines do not.
    return line.startsWith("SETD^") && !line.contains(".vca") && !line.contains(".stereoIndex");
}

} // namespace Vorp
