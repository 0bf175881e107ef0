/*
 * Computes the display filter of a band from its gain, frequency, Q and slope. Positions are first
 * spread over a linear or logarithmic range, a shelf's slope becomes a Q, and analogPrototype
 * builds the coefficients together with their angular frequency. Nothing is kept between calls.
 */
#include "FilterMath.h"

#include <cmath>

namespace Vorp {

namespace {

// The float nearest to 12.0412; the slope limit at 0 dB is the float nearest
// to 12.041, a different constant.
constexpr float shelfSlopeScale = 12.0412f;
constexpr float unityGainSlopeLimit = 12.041f;

} // namespace

float FilterMath::linearInterpolate(double x, double lo, double hi)
{
    return static_cast<float>(lo + (hi - lo) * x);
}

float FilterMath::logInterpolate(double x, double lo, double hi)
{
    // Both ends must be above 0. With 20 and 20000, x = 0.5 gives about 632, the geometric middle.
    const float l = std::log10(static_cast<float>(lo));
    const float h = std::log10(static_cast<float>(hi));
    return static_cast<float>(std::pow(10.0, l + x * (static_cast<double>(h) - l)));
}

float FilterMath::dbToAmplitude(float dB)
{
    return std::pow(10.0f, dB / 20.0f);
}

float FilterMath::maxShelfSlope(float gain)
{
    // At 0 dB the amplitude is 1 and the quotient below would be 0 / 0.
    if (gain == 0.0f)
        return unityGainSlopeLimit;
    const double a = dbToAmplitude(std::fabs(gain));
    const auto numerator = static_cast<float>(static_cast<double>(shelfSlopeScale) * (a - 1.0));
    const auto denominator = static_cast<float>(a - 2.0 * std::sqrt(a) + 1.0);
    return numerator / denominator;
}

float FilterMath::shelfQFromSlope(float slope, float gain)
{
    if (slope == 0.0f)
        slope = 0.001f;
    // Tested before the unity-gain case, so at 0 dB a slope above 12.041 gives 35, not 1000.
    if (slope > maxShelfSlope(gain))
        return 35.0f;
    const double a = dbToAmplitude(std::fabs(gain));
    const double s = std::fabs(slope);
    if (a == 1.0)
        return 1000.0f;
    const double a15 = std::pow(a, 1.5);
    const auto left = static_cast<float>(s * (a * a + a + 2.0 * a15));
    const auto right
        = static_cast<float>(static_cast<double>(shelfSlopeScale) * (1.0 - 2.0 * a15 - a * a + 2.0 * std::sqrt(a))
            - s * (2.0 * a - a * a - 1.0));
    const float q = std::sqrt(std::fabs(left)) / std::sqrt(std::fabs(right));
    // NaN fails both range tests below, so it has to be caught first.
    if (std::isnan(q))
        return 4.0f;
    if (q < 0.1f)
        return 0.1f;
    if (q > 35.0f)
        return 35.0f;
    return q;
}

float FilterMath::angularFrequency(float f)
{
    return f * 6.2831855f / static_cast<float>(sampleRate);
}

BandCoefficients FilterMath::analogPrototype(float gain, float f, float q, int kind)
{
    const auto a = static_cast<float>(std::pow(10.0, gain / 20.0));
    BandCoefficients result;
    // The shelves set only four terms and rely on c[0] and c[3] staying 0.
    result.c.fill(0.0);
    result.w0 = angularFrequency(f);
    auto& c = result.c;
    switch (kind) {
    case 0: {
        // Needs a nonzero q. With q = 2, +20 dB gives c[1] = 5 over c[4] = 0.5, and −20 dB gives
        // 0.5 over 5.
        const float k = 1.0f / q;
        c[0] = c[2] = c[3] = c[5] = 1.0;
        // A cut mirrors the boost of the same size.
        c[1] = a >= 1.0f ? a * k : k;
        c[4] = a >= 1.0f ? k : k / a;
        break;
    }
    case 1:
        c[1] = c[4] = 1.0;
        c[2] = a >= 1.0f ? a : 1.0f;
        c[5] = a >= 1.0f ? 1.0f : 1.0f / a;
        break;
    case 2:
        c[2] = c[5] = 1.0;
        c[1] = a >= 1.0f ? a : 1.0f;
        c[4] = a >= 1.0f ? 1.0f : 1.0f / a;
        break;
    default:
        break;
    }
    return result;
}

} // namespace Vorp
