/*
 * Converts the text of a value field to the type its target needs, without keeping state. flag()
 * and exactlyOne() both go through integer(), so "1.0" is no whole number to them and reads as 0,
 * off.
 */
#include "MixerValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorp {

// QByteArray's number readers use the C locale, unlike QString's.

double MixerValue::real(const QByteArray& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

qint64 MixerValue::integer(const QByteArray& text)
{
    return text.toLongLong();
}

bool MixerValue::flag(const QByteArray& text)
{
    return integer(text) != 0;
}

bool MixerValue::exactlyOne(const QByteArray& text)
{
    return integer(text) == 1;
}

int MixerValue::saturatedInt(double value)
{
    if (std::isnan(value))
        return 0;
    // The bounds are tested before the cast, since casting a double outside int's range is
    // undefined; infinities end here too.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

quint64 MixerValue::mask(const QByteArray& text)
{
    return text.toULongLong();
}

std::optional<quint64> MixerValue::strictMask(const QByteArray& text)
{
    // The digit test comes first because toULongLong() alone would also take surrounding spaces or
    // a plus sign.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

} // namespace Vorp
