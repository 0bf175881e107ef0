#include "MixerValueCheck.h"

#include "MixerValueTable.h"

#include <QtCore/QByteArray>

#include <cmath>

namespace Vorp {

namespace {

// Whether a switch's reader takes the number as it is.
bool isWhole(double value)
{
    return std::trunc(value) == value;
}

// A position is held to the range its description gives.
MixerValueCheck::Verdict checkNumber(MixerValueCheck::Kind kind, double value, const MixerValueDescription* described)
{
    using Kind = MixerValueCheck::Kind;
    using Outcome = MixerValueCheck::Outcome;
    using Verdict = MixerValueCheck::Verdict;
    const double lowest = described != nullptr ? described->minimum : 0.0;
    const double highest = described != nullptr ? described->maximum : 1.0;
    if (!std::isfinite(value) || std::fpclassify(value) == FP_SUBNORMAL)
        return { Outcome::Refused };
    if (kind == Kind::Index)
        return { isWhole(value) ? Outcome::Taken : Outcome::Refused, value };
    if (kind == Kind::Position)
        return value >= lowest && value <= highest ? Verdict { Outcome::Taken, value }
                                                   : Verdict { Outcome::Held, value < lowest ? lowest : highest };
    const bool isSwitch = kind == Kind::Switch || kind == Kind::ExactSwitch;
    if (!isSwitch || (value >= 0 && value <= 1 && isWhole(value)))
        return { Outcome::Taken, value };
    const bool on = isWhole(value) && (kind == Kind::ExactSwitch ? value == 1 : value != 0);
    return { Outcome::Held, on ? 1.0 : 0.0 };
}

} // namespace

MixerValueCheck::Kind MixerValueCheck::kind(std::string_view path)
{
    return MixerValueTable::kind(path);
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
    return checkNumber(k, number, MixerValueTable::forPath(path));
}

MixerValueCheck::Verdict MixerValueCheck::check(std::string_view path, double value)
{
    return checkNumber(kind(path), value, MixerValueTable::forPath(path));
}

MixerValueCheck::Verdict MixerValueCheck::check(const MixerValueDescription& described, double value)
{
    return checkNumber(described.kind, value, &described);
}

} // namespace Vorp
