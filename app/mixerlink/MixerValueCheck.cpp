#include "MixerValueCheck.h"

#include <QtCore/QByteArray>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Vorp {

namespace {

// The last component of a position's path.
constexpr std::string_view positionNames[]
    = { "mix", "pan", "gain", "value", "freq", "q", "threshold", "ratio", "attack", "release", "outgain", "gate",
          "thresh", "hold", "depth", "par1", "par2", "par3", "par4", "par5", "par6", "easy", "bass", "mid", "treble" };

constexpr std::string_view switchNames[]
    = { "mute", "solo", "hiz", "phantom", "invert", "bypass", "softknee", "post", "enabled", "linked" };

// The last component of a text's path.
constexpr std::string_view textNames[] = { "name", "instrument", "prname", "prmod" };

// The last component of an index's path.
constexpr std::string_view indexNames[] = { "stereoIndex", "vca" };

// Targets whose values are texts.
constexpr std::string_view textTargets[] = { "var", "firmware", "model" };

// Targets whose names mean something else.
constexpr std::string_view otherTargets[] = { "settings" };

// Targets of a channel, whose own mute is on only for exactly 1.
constexpr std::string_view channelTargets[] = { "i", "hw", "l" };

template <std::size_t N> bool among(std::string_view name, const std::string_view (&names)[N])
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Whether a switch's reader takes the number as it is.
bool isWhole(double value)
{
    return std::trunc(value) == value;
}

MixerValueCheck::Verdict checkNumber(MixerValueCheck::Kind kind, double value)
{
    using Kind = MixerValueCheck::Kind;
    using Outcome = MixerValueCheck::Outcome;
    if (!std::isfinite(value) || std::fpclassify(value) == FP_SUBNORMAL)
        return { Outcome::Refused };
    if (kind == Kind::Index)
        return { isWhole(value) ? Outcome::Taken : Outcome::Refused, value };
    if (kind == Kind::Text || kind == Kind::Number
        || (value >= 0 && value <= 1 && (kind == Kind::Position || isWhole(value))))
        return { Outcome::Taken, value };
    if (kind == Kind::Position)
        return { Outcome::Held, value < 0 ? 0.0 : 1.0 };
    const bool on = isWhole(value) && (kind == Kind::ExactSwitch ? value == 1 : value != 0);
    return { Outcome::Held, on ? 1.0 : 0.0 };
}

} // namespace

MixerValueCheck::Kind MixerValueCheck::kind(std::string_view path)
{
    const std::string_view target = path.substr(0, path.find('.'));
    const std::size_t dot = path.rfind('.');
    const std::string_view name = dot == std::string_view::npos ? path : path.substr(dot + 1);
    if (among(target, textTargets) || among(name, textNames))
        return Kind::Text;
    if (among(target, otherTargets))
        return Kind::Number;
    if (among(name, positionNames))
        return Kind::Position;
    if (among(name, indexNames))
        return Kind::Index;
    if (!among(name, switchNames))
        return Kind::Number;
    const std::string_view before = dot == std::string_view::npos ? std::string_view() : path.substr(0, dot);
    const bool channelMute
        = name == "mute" && among(target, channelTargets) && std::count(path.begin(), path.end(), '.') == 2;
    const bool deEsser = name == "enabled" && before.size() >= 8 && before.substr(before.size() - 8) == ".deesser";
    return channelMute || deEsser ? Kind::ExactSwitch : Kind::Switch;
}

MixerValueCheck::Verdict MixerValueCheck::check(std::string_view path, std::string_view value)
{
    const Kind k = kind(path);
    if (k == Kind::Text)
        return { Outcome::Taken };
    const QByteArray text = QByteArray::fromRawData(value.data(), static_cast<int>(value.size()));
    bool isNumber = false;
    // QByteArray's reader takes the point whatever the locale.
    const double number = text.toDouble(&isNumber);
    // An overflow reads as infinite, and as no number.
    if (!std::isfinite(number))
        return { Outcome::Refused };
    if (!isNumber)
        return { k == Kind::Position || k == Kind::Index ? Outcome::Refused : Outcome::Taken };
    if (k == Kind::Index) {
        // Read as a whole number: "0.5", "1e0" or " 0" would read as 0, a pairing.
        bool whole = false;
        text.toLongLong(&whole);
        if (!whole || text.trimmed() != text)
            return { Outcome::Refused };
    }
    if (k == Kind::Switch || k == Kind::ExactSwitch) {
        // The reader takes whole numbers only; anything else reads as 0.
        bool whole = false;
        text.toLongLong(&whole);
        if (!whole)
            return number == 0 ? Verdict { Outcome::Taken, 0 } : Verdict { Outcome::Held, 0 };
    }
    return checkNumber(k, number);
}

MixerValueCheck::Verdict MixerValueCheck::check(std::string_view path, double value)
{
    return checkNumber(kind(path), value);
}

} // namespace Vorp
