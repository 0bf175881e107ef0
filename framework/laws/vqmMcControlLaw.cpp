/*
 * Converts raw values of T to display numbers, texts and fader positions and back, and moves a
 * value by steps. Outgoing work (step, format, normalise) first turns the raw value into an mc
 * display number with toMcDisplay. Incoming work ends in fromMapping, through fromMcDisplay for
 * steps and positions, and through fromDisplay for typed text. The out values of the base class
 * are tried before the position curve in both directions, so normalise and denormalise must keep
 * the same order of cases to stay inverse.
 */
#include "laws/vqmMcControlLaw.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace TQ2 {

// The result is a T, so the unsigned char law has whole mc display numbers: with scale 0.5, raw 3
// gives 1.5, which is then made an integer.
template <typename T> T vqmMcControlLaw<T>::toMcDisplay(const T& value) const
{
    const double d = TQ2::toDouble(value) * m_mcDisplayScale + m_mcDisplayOffset;
    if constexpr (std::is_floating_point<T>::value)
        return static_cast<T>(d);
    else
        return doubleToInteger<T>(d, true);
}

template <typename T> T vqmMcControlLaw<T>::fromMapping(double d, double scale, double offset) const
{
    // NaN passes through clampDisplay unchanged and a zero scale would divide by zero, so both are
    // caught here.
    if (std::isnan(d) || scale == 0)
        return this->m_min;
    T value {};
    // The clamp works in display units, before the mapping is undone: with scale 2 and offset 10,
    // an in-range display of 30 gives raw 10.
    TQ2::fromDouble((clampDisplay(d) - offset) / scale, value);
    return value;
}

template <typename T> T vqmMcControlLaw<T>::fromMcDisplay(double display) const
{
    return fromMapping(display, m_mcDisplayScale, m_mcDisplayOffset);
}

template <typename T> T vqmMcControlLaw<T>::fromDisplay(double display) const
{
    return fromMapping(display, this->m_displayScale, this->m_displayOffset);
}

template <typename T> void vqmMcControlLaw<T>::step(int steps, const T&, const T&, bool, bool, T& value) const
{
    // Zero steps leave the value as it is, without even rounding it to the grid.
    if (steps == 0)
        return;
    double d = toMcDisplay(value);
    if (m_snapPoints.empty()) {
        // The grid carries the sign of the scale, so a positive count raises the raw value here
        // too. With scale 0.5 and step size 2 the grid is 1, and three steps from 4.2 give 7.2,
        // rounded to 7.
        const double grid = m_mcDisplayScale * m_stepSize;
        d = steps * grid + d;
        d = roundToNearest(d / grid) * grid;
    } else {
        // A positive count always raises the raw value.
        const bool down = (steps < 0) != (m_mcDisplayScale < 0);
        const int passes = steps < 0 ? -steps : steps;
        // The step size is looked up again in each pass, because the previous pass may have moved
        // d into another range.
        for (int pass = 0; pass < passes; ++pass) {
            double s = 1.0;
            std::size_t found = m_snapPoints.size();
            for (std::size_t i = 0; i < m_snapPoints.size(); ++i) {
                const SnapPoint& point = m_snapPoints[i];
                if (point.threshold)
                    continue;
                // A point's step covers the range that ends at its bound. The first match wins, so
                // points must be added in rising order of bound. With bounds 0, 10 and 20 and
                // steps 1, 1 and 5, going up from 10 uses 5 and going down from 10 uses 1.
                if (point.bound > d || (down && point.bound == d)) {
                    s = point.step;
                    found = i;
                    break;
                }
            }
            if (down) {
                d -= s;
                if (d < m_snapPoints.front().bound)
                    d = m_snapPoints.front().bound;
            } else {
                d += s;
                if (found + 1 < m_snapPoints.size() && d > m_snapPoints[found + 1].bound)
                    d = m_snapPoints[found + 1].bound;
            }
            const double grid = m_mcDisplayScale * s;
            d = roundToNearest(d / grid) * grid;
        }
    }
    value = fromMcDisplay(d);
}

template <typename T>
VexString vqmMcControlLaw<T>::format(
    const T& value, const T& lo, const T& hi, bool useMinOut, bool useMaxOut, const ControlLawStringFormat& fmt) const
{
    const double d = toMcDisplay(value);
    // A label for the display number wins over the out texts, and both win over the formatted
    // number.
    if (const VexString* label = this->labelFor(d))
        return *label;
    if (const VexString* text = this->outText(value, lo, hi, useMinOut, useMaxOut))
        return *text;
    return this->m_unitsFormatter.formatNumber(d, this->chosenFormat(fmt), m_prefix);
}

template <typename T> double vqmMcControlLaw<T>::normalise(const T& value, const T& lo, const T& hi) const
{
    double out = 0.0;
    if (this->outPosition(value, out))
        return out;
    const double dv = toMcDisplay(value);
    const double dlo = toMcDisplay(this->clampedBound(lo));
    const double dhi = toMcDisplay(this->clampedBound(hi));
    if (std::isnan(dv))
        return 0.0;
    if (m_logTaper)
        return logPosition(dv, dlo, dhi);
    if (!m_taperPoints.empty()) {
        // Takes the first segment whose end reaches dv. With points (-60, 0), (-20, 0.5) and (0,
        // 1), a display of -10 gives 0.5 + 10 / 20 * 0.5 = 0.75. The bounds lo and hi play no part
        // in this curve.
        for (std::size_t i = 0; i + 1 < m_taperPoints.size(); ++i) {
            const TaperPoint& p = m_taperPoints[i];
            const TaperPoint& q = m_taperPoints[i + 1];
            if (q.display >= dv)
                return p.position + (dv - p.display) / (q.display - p.display) * (q.position - p.position);
        }
        // Above the last breakpoint the fader stays at its end.
        return m_taperPoints.back().position;
    }
    return linearPosition(dv, dlo, dhi);
}

template <typename T> T vqmMcControlLaw<T>::denormalise(double position, const T& lo, const T& hi, const T&) const
{
    position = clampPosition(position);
    T out {};
    if (this->outAtPosition(position, out))
        return out;
    const double dlo = toMcDisplay(this->clampedBound(lo));
    const double dhi = toMcDisplay(this->clampedBound(hi));
    double d = 0.0;
    if (m_logTaper) {
        d = logDisplay(dlo, dhi, position);
        // A log curve that yields no finite number falls back to the lower end.
        if (!std::isfinite(d))
            d = dlo;
    } else if (!m_taperPoints.empty()) {
        // Starting from the last breakpoint covers a table with a single point, where the loop has
        // no segment to visit.
        d = m_taperPoints.back().display;
        for (std::size_t i = 0; i + 1 < m_taperPoints.size(); ++i) {
            const TaperPoint& p = m_taperPoints[i];
            const TaperPoint& q = m_taperPoints[i + 1];
            if (q.position >= position) {
                d = p.display + (position - p.position) / (q.position - p.position) * (q.display - p.display);
                break;
            }
        }
    } else {
        d = linearDisplay(dlo, dhi, position);
    }
    return fromMcDisplay(d);
}

template <typename T> T vqmMcControlLaw<T>::parse(const VexString& text) const
{
    std::string_view copy(text);
    if (!m_prefix.empty() && copy.find(m_prefix) != std::string_view::npos)
        copy.remove_prefix(std::min(m_prefix.size(), copy.size()));
    NumberAndUnit read = readLawText(copy);
    // A number with an accepted unit is taken at once, before the out texts are compared.
    if (this->m_unitsFormatter.applyPrefix(read.unit, read.number))
        return fromDisplay(read.number);
    // Special texts count only as the whole text.
    if (this->m_minOut.enabled && text == this->m_minOut.text)
        return this->m_minOut.value;
    if (this->m_maxOut.enabled && text == this->m_maxOut.text)
        return this->m_maxOut.value;
    return fromDisplay(read.number);
}

// The member templates are defined in this source file, so another value type needs a line here
// and a matching extern line in the header.
template class vqmMcControlLaw<float>;
template class vqmMcControlLaw<unsigned char>;

} // namespace TQ2
