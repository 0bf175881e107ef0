#pragma once

#include <QtCore/QByteArray>

#include <optional>

namespace Vorp {

// Reads the value field of a received line the way its target needs it. Reals
// take a point as decimal separator whatever the locale; text that is not a
// number reads as 0.
class MixerValue
{
public:
    static double real(const QByteArray& text);
    static qint64 integer(const QByteArray& text);
    // True when the integer value is not 0 (solo, hi-Z, phantom, bypass …).
    static bool flag(const QByteArray& text);
    // True only for exactly 1 (channel mute, de-esser enabled).
    static bool exactlyOne(const QByteArray& text);
    // Truncated toward zero and held to the range of int; NaN reads as 0.
    static int saturatedInt(double value);
    // Unsigned 64-bit masks (mute groups).
    static quint64 mask(const QByteArray& text);
    // Only plain unsigned decimal text that fits in 64 bits; nothing otherwise.
    static std::optional<quint64> strictMask(const QByteArray& text);
};

} // namespace Vorp
