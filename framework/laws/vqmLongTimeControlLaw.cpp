/*
 * Keeps a time in seconds on a grid that widens with its size, and converts it to and from text in
 * minutes and seconds. validate() runs the inherited checks first and then snaps the result.
 * step() uses the same grids of 1, 5 and 60 but also weighs the direction at their limits.
 */
#include "laws/vqmLongTimeControlLaw.h"

#include "laws/LawText.h"

namespace TQ2 {

vqmLongTimeControlLaw::vqmLongTimeControlLaw()
    : LogControlLaw<float>(unitsSeconds, 0, 3.4e38f)
{
    m_stringFormat.setPrecision(1);
}

bool vqmLongTimeControlLaw::validate(
    const float& lo, const float& hi, bool useMinOut, bool useMaxOut, float& value) const
{
    const bool chained = LogControlLaw<float>::validate(lo, hi, useMinOut, useMaxOut, value);
    const double grid = value < 60 ? 1 : (value < 300 ? 5 : 60);
    const float old = value;
    // 62 falls in the 5 s band: 62 / 5 = 12.4 rounds to 12, which gives 60.
    value = fromDisplay(roundToNearest(toDisplay(value) / grid) * grid);
    return chained || !(value == old);
}

void vqmLongTimeControlLaw::step(int steps, const float&, const float&, bool, bool, float& value) const
{
    if (steps == 0)
        return;
    const bool up = steps > 0;
    float grid = 60;
    // At a limit the band being entered counts: from 60 a step down gives 59, a step up 65. The
    // number of steps has no effect, just its sign.
    if (value < 60 || (value == 60 && !up))
        grid = 1;
    else if (value < 300 || (value == 300 && !up))
        grid = 5;
    const float moved = up ? value + grid : value - grid;
    value = static_cast<float>(roundToNearest(moved / grid)) * grid;
}

VexString vqmLongTimeControlLaw::format(
    const float& value, const float&, const float&, bool, bool, const ControlLawStringFormat&) const
{
    const auto minutes = doubleToInteger<std::uint32_t>(value / 60.0, true);
    const auto seconds = doubleToInteger<std::uint32_t>(value, true) % 60;
    VexString text;
    if (minutes > 0) {
        text += std::to_string(minutes);
        text += "m ";
        if (seconds == 0)
            return text;
    }
    text += std::to_string(seconds);
    text += 's';
    return text;
}

float vqmLongTimeControlLaw::parse(const VexString& text) const
{
    const char* p = text.data();
    const char* end = p + text.size();
    double first = 0.0;
    if (!extractDouble(p, end, first))
        return 0;
    const std::string_view unit = readWord(p, end);
    if (unit == "s")
        return static_cast<float>(first);
    if (unit == "m") {
        double second = 0.0;
        // The result can be ignored: "2m" has no second number, so 0 stays and the value is 120.
        extractDouble(p, end, second);
        return static_cast<float>(first * 60 + second);
    }
    return 0;
}

} // namespace TQ2
