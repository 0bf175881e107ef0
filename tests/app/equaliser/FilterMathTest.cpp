/*
 * Checks the filter mathematics against closed formulas and known points, without a model or a
 * device. The first tests cover the conversions from normalised values, decibels and hertz, then
 * the link between shelf slope and Q. The last two evaluate the analog prototypes through
 * analogResponse, which turns a set of coefficients into a complex gain at one frequency.
 */
#include "equaliser/FilterMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using Vorp::FilterMath;

TEST(FilterMathTest, Interpolations)
{
    EXPECT_FLOAT_EQ(FilterMath::linearInterpolate(0.5, -24, 24), 0.0f);
    EXPECT_FLOAT_EQ(FilterMath::linearInterpolate(1, 0.1, 35), 35.0f);
    EXPECT_FLOAT_EQ(FilterMath::linearInterpolate(0, 0.1, 35), 0.1f);
    EXPECT_NEAR(FilterMath::logInterpolate(0, 20, 20000), 20.0, 20.0 * 1e-6);
    EXPECT_NEAR(FilterMath::logInterpolate(1, 20, 20000), 20000.0, 20000.0 * 1e-6);
    // The log scale is 20 * 1000^x, so 1000 Hz lies at log10(50) / 3 = 0.5663, and one half gives
    // 20 * sqrt(1000), about 632.5 Hz.
    EXPECT_NEAR(FilterMath::logInterpolate(0.566323334, 20, 20000), 1000.0, 0.01);
    EXPECT_NEAR(FilterMath::logInterpolate(0.5, 20, 20000), 20.0 * std::sqrt(1000.0), 1e-3);
}

TEST(FilterMathTest, DecibelsAndFrequencies)
{
    EXPECT_FLOAT_EQ(FilterMath::dbToAmplitude(0), 1.0f);
    EXPECT_FLOAT_EQ(FilterMath::dbToAmplitude(20), 10.0f);
    EXPECT_FLOAT_EQ(FilterMath::dbToAmplitude(-6), 0.5011872f);
    // 24000 Hz maps to pi, so frequencies are in radians per sample at a rate of 48000 Hz.
    EXPECT_FLOAT_EQ(FilterMath::angularFrequency(24000), static_cast<float>(M_PI));
    EXPECT_FLOAT_EQ(FilterMath::angularFrequency(0), 0.0f);
}

TEST(FilterMathTest, ShelfSlopeLimitAndQ)
{
    // Two different constants: the limit at 0 dB, and the scale elsewhere.
    EXPECT_EQ(FilterMath::maxShelfSlope(0), 12.041f);
    const double a = std::pow(10.0, 6.0 / 20.0);
    // For 6 dB, a is about 1.995 and the limit about 70.4. At 0 dB a is 1 and the fraction becomes
    // 0 / 0, hence the separate value above.
    EXPECT_NEAR(FilterMath::maxShelfSlope(6), 12.0412 * (a - 1) / (a - 2 * std::sqrt(a) + 1), 1e-3);
    EXPECT_FLOAT_EQ(FilterMath::maxShelfSlope(-6), FilterMath::maxShelfSlope(6));

    struct Case
    {
        float slope;
        float gain;
        float q;
    };
    // A slope above the limit gives Q 35. At 0 dB a slope up to and including the limit gives
    // 1000, and a slope of 1000 at 6 dB is far above 70.4.
    const Case cases[]
        = { { 12.05f, 0, 35 }, { 12.041f, 0, 1000 }, { 0.5f, 0, 1000 }, { 0, 0, 1000 }, { 1000, 6, 35 } };
    for (const Case& c : cases)
        EXPECT_EQ(FilterMath::shelfQFromSlope(c.slope, c.gain), c.q) << c.slope << " " << c.gain;

    for (float gain = -24; gain <= 24; gain += 1.5f) {
        for (float slope = 0; slope <= 1; slope += 0.05f) {
            const float q = FilterMath::shelfQFromSlope(slope, gain);
            // 0 dB is reached exactly, as steps of 1.5 are exact in a float. It is skipped because
            // its Q of 1000 lies outside the range checked here.
            if (gain == 0)
                continue;
            EXPECT_GE(q, 0.1f) << slope << " " << gain;
            EXPECT_LE(q, 35.0f) << slope << " " << gain;
        }
    }
}

// Evaluates the transfer function at s = j * omega. Coefficients 0 to 2 are the numerator and 3 to
// 5 the denominator, highest power of s first, with w0 scaling the lower powers.
std::complex<double> analogResponse(const Vorp::BandCoefficients& r, double omega)
{
    const std::complex<double> s(0, omega);
    const double w = r.w0;
    return (r.c[0] * s * s + r.c[1] * w * s + r.c[2] * w * w) / (r.c[3] * s * s + r.c[4] * w * s + r.c[5] * w * w);
}

TEST(FilterMathTest, PrototypesAreFlatAtUnityGainAndZeroForOtherKinds)
{
    for (int kind : { 0, 1, 2 }) {
        const Vorp::BandCoefficients r = FilterMath::analogPrototype(0, 1000, 0.7f, kind);
        EXPECT_FLOAT_EQ(r.w0, FilterMath::angularFrequency(1000));
        // At 0 dB numerator and denominator have to cancel at every frequency, including 0.131,
        // which is close to the centre at 1000 Hz.
        for (double omega : { 0.001, 0.05, 0.131, 0.5, 3.0 })
            EXPECT_NEAR(std::abs(analogResponse(r, omega)), 1.0, 1e-9) << kind << " " << omega;
    }
    const Vorp::BandCoefficients other = FilterMath::analogPrototype(6, 1000, 0.7f, 5);
    // An unknown kind gives all zeros, denominator included, so its coefficients cannot be passed
    // to analogResponse.
    for (double c : other.c)
        EXPECT_EQ(c, 0.0);
}

TEST(FilterMathTest, PrototypeGainsSitWhereTheKindPutsThem)
{
    const float w0 = FilterMath::angularFrequency(1000);
    // Amplitudes of about 3.98 and 0.25, one the inverse of the other.
    for (float gain : { 12.0f, -12.0f }) {
        const double a = std::pow(10.0, gain / 20.0);
        // The peak has the full gain at its centre, a cut mirroring a boost.
        EXPECT_NEAR(std::abs(analogResponse(FilterMath::analogPrototype(gain, 1000, 2, 0), w0)), a, a * 1e-5);
        // Shelves: the gain on their own side, unity on the other.
        const Vorp::BandCoefficients low = FilterMath::analogPrototype(gain, 1000, 1, 1);
        const Vorp::BandCoefficients high = FilterMath::analogPrototype(gain, 1000, 1, 2);
        // A factor of 10000 to either side of w0 is far enough for a shelf to have settled, with
        // the low shelf's gain below and the high shelf's above.
        EXPECT_NEAR(std::abs(analogResponse(low, w0 * 1e-4)), a, a * 1e-3);
        EXPECT_NEAR(std::abs(analogResponse(low, w0 * 1e4)), 1.0, 1e-3);
        EXPECT_NEAR(std::abs(analogResponse(high, w0 * 1e-4)), 1.0, 1e-3);
        EXPECT_NEAR(std::abs(analogResponse(high, w0 * 1e4)), a, a * 1e-3);
    }
}

} // namespace
