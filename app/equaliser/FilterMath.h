#pragma once

#include "BandCoefficients.h"

#include <QtCore/QObject>

namespace Vorp {

// The stateless functions that turn a band's settings into a display filter
// at the display sample rate of 48000 Hz. Where a step is rounded to single
// precision the drawn curves depend on it, so those roundings stay.
class FilterMath : public QObject
{
    Q_OBJECT

public:
    static constexpr double sampleRate = 48000.0;

    // lo + (hi − lo) · x.
    static float linearInterpolate(double x, double lo, double hi);
    // 10^(l + x · (h − l)) with l and h the single-precision log10 of lo and hi.
    static float logInterpolate(double x, double lo, double hi);
    static float dbToAmplitude(float dB);
    // The steepest slope a shelf of that gain allows.
    static float maxShelfSlope(float gain);
    // The Q of a shelf from its slope position: 0.1 .. 35, or 1000 at unity gain.
    static float shelfQFromSlope(float slope, float gain);
    // Radians per sample.
    static float angularFrequency(float f);
    // Kind 0 peak (second order), 1 low shelf, 2 high shelf (first order);
    // any other kind gives all-zero coefficients.
    static BandCoefficients analogPrototype(float gain, float f, float q, int kind);

private:
    FilterMath() = default;
};

} // namespace Vorp
