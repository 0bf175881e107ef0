#pragma once

#include <cmath>

namespace TQ2 {

// Positions and display values of linear laws. Spans of the full-range laws
// (±1.7e308) overflow to infinity, so they are taken at half scale then.

// 0 below 0, 1 above 1; a NaN passes unchanged.
inline double clamp01(double x)
{
    return x < 0 ? 0.0 : (x > 1 ? 1.0 : x);
}

// A NaN position counts as 0.
inline double clampPosition(double x)
{
    return std::isnan(x) ? 0.0 : clamp01(x);
}

// (dv - dlo) / (dhi - dlo); 0 for an empty span and for NaN.
inline double linearPosition(double dv, double dlo, double dhi)
{
    double span = dhi - dlo;
    double offset = dv - dlo;
    if (!std::isfinite(span) || !std::isfinite(offset)) {
        span = dhi / 2 - dlo / 2;
        offset = dv / 2 - dlo / 2;
    }
    if (span == 0)
        return 0.0;
    const double position = offset / span;
    return std::isnan(position) ? 0.0 : position;
}

// dlo + (dhi - dlo) * position, finite for finite bounds.
inline double linearDisplay(double dlo, double dhi, double position)
{
    const double span = dhi - dlo;
    if (std::isfinite(span))
        return span * position + dlo;
    const double half = (dhi / 2 - dlo / 2) * position;
    return (dlo + half) + half;
}

// Position on a log10 curve; a bound or value at or below 0 gives no finite
// position, which reads as 0.
inline double logPosition(double dv, double dlo, double dhi)
{
    const double base = std::log10(dlo);
    const double position = (std::log10(dv) - base) / (std::log10(dhi) - base);
    return std::isfinite(position) ? position : 0.0;
}

// The display value at a position on a log10 curve (may be non-finite).
inline double logDisplay(double dlo, double dhi, double position)
{
    const double base = std::log10(dlo);
    return std::pow(10.0, base + (std::log10(dhi) - base) * position);
}

} // namespace TQ2
