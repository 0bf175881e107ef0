#include "MixerValue.h"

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

quint64 MixerValue::mask(const QByteArray& text)
{
    return text.toULongLong();
}

} // namespace Vorp
