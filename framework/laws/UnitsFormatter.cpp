/*
 * Turns base-unit numbers into text with a prefixed unit, and typed unit words back into base-unit
 * numbers. The constructor feeds its lists through addAliases, which fills both the alias list
 * used for input and the display texts used for output. Input runs from applyPrefix through
 * getScale to findAlias; output runs from appendNumber through applyScale to unitText. The two
 * directions use inverse factors, so a change to one must be mirrored in the other.
 */
#include "laws/UnitsFormatter.h"

#include "laws/ControlLawStringFormat.h"
#include "values/ValueText.h"

#include <algorithm>
#include <cmath>

namespace TQ2 {

namespace {

// Guards the index into the six-entry m_units array. 5 (automatic) passes, but the constructor
// gives it no text.
bool validScale(int scale)
{
    return scale >= 0 && scale <= 5;
}

} // namespace

UnitsFormatter::UnitsFormatter(const std::string& unit, const std::string& kilo, const std::string& mega,
    const std::string& milli, const std::string& micro)
{
    addAliases(unit, UnitScaleNone);
    addAliases(kilo, UnitScaleKilo);
    addAliases(mega, UnitScaleMega);
    addAliases(milli, UnitScaleMilli);
    addAliases(micro, UnitScaleMicro);
}

bool UnitsFormatter::hasUnit(int scale) const
{
    return validScale(scale) && m_units[scale].isSet();
}

std::string UnitsFormatter::getUnitText(int scale) const
{
    return unitText(scale);
}

const std::string& UnitsFormatter::unitText(int scale) const
{
    static const std::string none;
    return validScale(scale) ? m_units[scale].text() : none;
}

// The match is exact and case-sensitive. The returned pointer goes into m_aliases, so a later
// addAliases call can invalidate it.
const std::pair<std::string, int>* UnitsFormatter::findAlias(std::string_view alias) const
{
    for (const auto& entry : m_aliases)
        if (entry.first == alias)
            return &entry;
    return nullptr;
}

int UnitsFormatter::getScale(std::string_view alias) const
{
    const auto* entry = findAlias(alias);
    // An unknown word and a base-unit word both give UnitScaleNone; isUnit tells them apart.
    return entry == nullptr ? UnitScaleNone : entry->second;
}

bool UnitsFormatter::isUnit(std::string_view alias) const
{
    return findAlias(alias) != nullptr;
}

void UnitsFormatter::addAliases(const std::string& list, int scale)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        const std::string piece = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!piece.empty()) {
            const auto known = std::find_if(
                m_aliases.begin(), m_aliases.end(), [&](const auto& entry) { return entry.first == piece; });
            // A repeated alias moves to the newest scale instead of being stored twice, so the
            // last list wins.
            if (known != m_aliases.end())
                known->second = scale;
            else
                m_aliases.emplace_back(piece, scale);
            // Only the first non-empty piece becomes the display text; later pieces and later
            // calls leave it alone.
            if (validScale(scale) && !m_units[scale].isSet())
                m_units[scale].setText(piece);
        }
        if (comma == std::string::npos)
            return;
        start = comma + 1;
    }
}

bool UnitsFormatter::applyPrefix(std::string_view unit, double& number) const
{
    switch (getScale(unit)) {
    case UnitScaleMega:
        number *= 1000000;
        return true;
    case UnitScaleKilo:
        number *= 1000;
        return true;
    case UnitScaleMilli:
        number /= 1000;
        return true;
    case UnitScaleMicro:
        number /= 1000000;
        return true;
    // Base-unit aliases land here too, so "s" returns false just as an unknown word does. For
    // seconds, 5 with "ms" becomes 0.005.
    default:
        return false;
    }
}

int UnitsFormatter::applyScale(double& display, int formatScale) const
{
    // A fixed scale that has no unit text falls through to the choice by magnitude below.
    if (formatScale != UnitScaleAutomatic && hasUnit(formatScale)) {
        switch (formatScale) {
        case UnitScaleMega:
            display /= 1000000;
            break;
        case UnitScaleKilo:
            display /= 1000;
            break;
        case UnitScaleMilli:
            display *= 1000;
            break;
        case UnitScaleMicro:
            display *= 1000000;
            break;
        default:
            break;
        }
        return formatScale;
    }
    // With Hz, 2500000 becomes 2.5 mega and 1500 becomes 1.5 kilo; with seconds, 0.02 becomes 20
    // milli. The absolute value makes negatives scale alike. Zero and NaN pass every test and stay
    // unscaled.
    const double a = std::fabs(display);
    if (a >= 1000) {
        if (a >= 1000000 && hasUnit(UnitScaleMega)) {
            display /= 1000000;
            return UnitScaleMega;
        }
        if (hasUnit(UnitScaleKilo)) {
            display /= 1000;
            return UnitScaleKilo;
        }
    } else if (a > 0 && a < 1) {
        if (a < 0.001 && hasUnit(UnitScaleMicro)) {
            display *= 1000000;
            return UnitScaleMicro;
        }
        if (hasUnit(UnitScaleMilli)) {
            display *= 1000;
            return UnitScaleMilli;
        }
    }
    return UnitScaleNone;
}

VexString UnitsFormatter::formatNumber(
    double display, const ControlLawStringFormat& format, const std::string& prefix) const
{
    VexString text;
    appendNumber(text, display, format, prefix);
    return text;
}

void UnitsFormatter::appendNumber(
    std::string& out, double display, const ControlLawStringFormat& format, const std::string& prefix) const
{
    // Must come before formatDouble, since it rescales display in place and its result picks the
    // unit text.
    const int scale = applyScale(display, format.getScale());
    char number[80];
    const std::size_t length = formatDouble(display, format, number);
    // unitText(-1) yields the shared empty string, so both branches are references and no text is
    // copied.
    const std::string& unit = format.showsUnits() ? unitText(scale) : unitText(-1);
    // One allocation at most, and none for a text that fits in place.
    out.reserve(out.size() + prefix.size() + length + unit.size());
    out += prefix;
    out.append(number, length);
    out += unit;
}

} // namespace TQ2
