#include "MixerValueCheck.h"

#include <QtCore/QByteArray>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Vorp {

namespace {

// The last component of a position's path.
constexpr std::string_view positionNames[] = { "mix", "pan", "gain", "value", "freq", "q", "threshold", "ratio",
    "attack", "release", "outgain", "gate", "thresh", "hold", "depth", "par1", "par2", "par3", "par4", "par5", "par6" };

// Targets whose names mean something else.
constexpr std::string_view otherTargets[] = { "var", "settings", "firmware", "model" };

bool among(std::string_view name, const std::string_view* first, const std::string_view* last)
{
    return std::find(first, last, name) != last;
}

} // namespace

bool MixerValueCheck::isPosition(std::string_view path)
{
    const std::string_view target = path.substr(0, path.find('.'));
    const std::size_t dot = path.rfind('.');
    const std::string_view name = dot == std::string_view::npos ? path : path.substr(dot + 1);
    return !among(target, std::begin(otherTargets), std::end(otherTargets))
        && among(name, std::begin(positionNames), std::end(positionNames));
}

MixerValueCheck::Verdict MixerValueCheck::check(std::string_view path, std::string_view value)
{
    bool isNumber = false;
    // QByteArray's reader takes the point whatever the locale.
    const double number = QByteArray::fromRawData(value.data(), static_cast<int>(value.size())).toDouble(&isNumber);
    // An overflow reads as infinite, and as no number.
    if (!std::isfinite(number))
        return { Outcome::Refused };
    if (!isNumber)
        return { isPosition(path) ? Outcome::Refused : Outcome::Taken };
    return check(path, number);
}

MixerValueCheck::Verdict MixerValueCheck::check(std::string_view path, double value)
{
    if (!std::isfinite(value))
        return { Outcome::Refused };
    if (!isPosition(path) || (value >= 0 && value <= 1))
        return { Outcome::Taken, value };
    return { Outcome::Held, value < 0 ? 0.0 : 1.0 };
}

} // namespace Vorp
