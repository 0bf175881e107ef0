/*
 * Checks the model's drawn band curves against filter responses worked out separately here. A test
 * sets a band's normalised parameters, has the coefficients prepared, evaluates one display column
 * and reads the band's level. That level is the base-10 logarithm of the magnitude, so the tests
 * multiply it by 20 for decibels. Coefficients have to be prepared again after a parameter
 * changes, before the column is evaluated.
 */
#include "BoundEqualiser.h"

#include "equaliser/EqModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using QuillonAppTest::BoundEqualiser;
using Vorp::EqModel;

constexpr double tolerance = 0.05; // dB
// Both ends, the exact middle and uneven places between, so errors at the edges and between round
// positions both show.
const int columns[] = { 0, 37, 150, 333, 499, 500, 640, 777, 950, 1000 };
constexpr int divisions = 1000;

// Columns are spaced logarithmically over three decades: column 0 is 20 Hz, 500 is about 632 Hz
// and 1000 is 20 kHz. The result is in radians per sample at 48 kHz.
double columnOmega(int column)
{
    return 2 * M_PI * 20 * std::pow(10.0, 3.0 * column / divisions) / 48000;
}

// The band's filter as its values say, in double precision and complex
// arithmetic, independent of the model's records.
double analogDb(double gainDb, double freq, double q, int type, double omega)
{
    // A cut mirrors the boost of the same size.
    const double boost = std::pow(10.0, std::fabs(gainDb) / 20);
    const double w0 = 2 * M_PI * freq / 48000;
    // Frequency relative to the band's own, on the imaginary axis. At the band frequency s is j,
    // so s * s + 1 vanishes and the peak formula gives exactly the boost.
    const std::complex<double> s(0, omega / w0);
    std::complex<double> h;
    if (type == 0)
        h = (s * s + boost / q * s + 1.0) / (s * s + s / q + 1.0);
    else if (type == 1)
        h = (s + boost) / (s + 1.0);
    else
        h = (boost * s + 1.0) / (s + 1.0);
    // Inverting the boost curve gives the cut, so -12 dB is exactly the +12 dB curve turned over.
    if (gainDb < 0)
        h = 1.0 / h;
    return 20 * std::log10(std::abs(h));
}

class EqLoudspeakerResponse : public BoundEqualiser<4>
{
protected:
    // Takes normalised values, not units: gain 0.75 is 12 dB and type 0.1 is filter type 1.
    // Coefficients stay as they were until the caller prepares them.
    void setBand(int band, double gain, double freq, double q, double slope, double type)
    {
        model.setBandGain(band, gain);
        model.setBandFreq(band, freq);
        model.setBandQ(band, q);
        model.band(band)->slopeSV().setValue(slope);
        model.setBandFilterType(band, type);
    }
};

TEST_F(EqLoudspeakerResponse, PeaksAndShelvesMatchTheirFilters)
{
    struct Case
    {
        const char* name;
        double gain;
        double freq;
        double q;
        double type;
    };
    const Case cases[] = { { "peak boost", 0.75, 0.5663, 0.05, 0.0 }, { "peak cut", 0.2, 0.3, 0.3, 0.0 },
        { "low shelf boost", 0.8, 0.4, 0.5, 0.1 }, { "low shelf cut", 0.3, 0.4, 0.5, 0.1 },
        { "high shelf boost", 0.7, 0.8, 0.5, 0.2 }, { "high shelf cut", 0.1, 0.7, 0.5, 0.2 } };
    for (const Case& c : cases) {
        setBand(3, c.gain, c.freq, c.q, 0.5, c.type);
        model.prepareBandCoefficients(3);
        // Read back from the model, so the expected curve follows the value it really holds. For
        // the first case, -24 + 48 * 0.75 is 12 dB, and position 0.5663 is about 1000 Hz.
        const double gainDb = -24 + 48 * model.getBandGain(3);
        const double freq = 20 * std::pow(1000.0, model.getBandFreq(3));
        const double q = 0.1 + 34.9 * model.getBandQ(3);
        // Near 0 dB a flat line would pass for any filter, so each case must have a real boost or
        // cut.
        ASSERT_GT(std::fabs(gainDb), 3) << c.name;
        for (int column : columns) {
            model.evaluateResponse(column, divisions);
            const double expected
                = analogDb(gainDb, freq, q, static_cast<int>(std::lround(c.type * 10)), columnOmega(column));
            EXPECT_NEAR(20 * model.bandLevel(3), expected, tolerance) << c.name << " column " << column;
        }
    }
}

TEST_F(EqLoudspeakerResponse, RecordsStartFlatAndUncoveredTypesDrawFlat)
{
    // No band has been prepared yet, so this reads the records as they are constructed.
    for (int column : columns) {
        model.evaluateResponse(column, divisions);
        for (int band = 0; band < 8; ++band)
            EXPECT_EQ(model.bandLevel(band), 0.0f) << band;
    }
    setBand(0, 0.9, 0.5, 0.5, 0.5, 0.0);
    model.prepareBandCoefficients(0);
    model.evaluateResponse(500, divisions);
    // Gain 0.9 is 19.2 dB and frequency 0.5 is about 632 Hz, just where column 500 lies. This
    // proves there is a peak that could linger in the loop below.
    EXPECT_GT(20 * model.bandLevel(0), 10);
    // A pass filter set elsewhere has no display: flat, not the old peak.
    for (double type : { 0.3, 0.5, 0.6 }) {
        model.setBandFilterType(0, type);
        model.prepareBandCoefficients(0);
        for (int column : columns) {
            model.evaluateResponse(column, divisions);
            EXPECT_EQ(model.bandLevel(0), 0.0f) << type << " column " << column;
        }
    }
}

using EqMixerResponse = BoundEqualiser<1>;

TEST_F(EqMixerResponse, TheHighPassBandMatchesItsBiquad)
{
    // Band 4 with type 0.3 is the high-pass, whose expected curve is computed from a digital
    // biquad instead of the analog formulas above.
    model.setBandFilterType(4, 0.3);
    for (double position : { 0.2, 0.35, 0.5 }) {
        model.setBandFreq(4, position);
        const double freq = 20 * std::pow(1000.0, model.getBandFreq(4));
        model.computeUiCoeff(divisions);
        model.prepareBandCoefficients(4);

        const double w = 2 * M_PI * freq / 48000;
        // The usual sin(w) / (2Q) with Q = 1 / sqrt(2), which gives a Butterworth high-pass, 3 dB
        // down at its corner.
        const double alpha = std::sin(w) / std::sqrt(2.0);
        const double a0 = 1 + alpha;
        // Dividing by a0 makes the first feedback coefficient 1, as in the array below.
        const double b[] = { (1 + std::cos(w)) / 2 / a0, -(1 + std::cos(w)) / a0, (1 + std::cos(w)) / 2 / a0 };
        const double a[] = { 1, -2 * std::cos(w) / a0, (1 - alpha) / a0 };
        for (int column : columns) {
            // One sample of delay at this frequency; its square is the two-sample delay.
            const std::complex<double> z1 = std::polar(1.0, -columnOmega(column));
            const std::complex<double> h = (b[0] + b[1] * z1 + b[2] * z1 * z1) / (a[0] + a[1] * z1 + a[2] * z1 * z1);
            model.evaluateResponse(column, divisions);
            EXPECT_NEAR(20 * model.bandLevel(4), 20 * std::log10(std::abs(h)), tolerance)
                << position << " column " << column;
        }
    }
    // Corners below 20.1 Hz leave the band flat.
    model.setBandFreq(4, 0.0);
    model.prepareBandCoefficients(4);
    model.evaluateResponse(0, divisions);
    // Position 0 is a 20 Hz corner and column 0 is 20 Hz too, where a working high-pass would read
    // about -3 dB.
    EXPECT_NEAR(model.bandLevel(4), 0.0, 1e-9);
}

TEST_F(EqMixerResponse, TablesCoverAnyWidth)
{
    model.setBandFilterType(4, 0.3);
    model.setBandFreq(4, 0.4);
    model.prepareBandCoefficients(4);
    model.computeUiCoeff(100);
    model.evaluateResponse(100, 100);
    // The last column is 20 kHz at any width, so this level serves as the reference for the
    // others.
    const float atTop = model.bandLevel(4);
    for (int divs : { 1023, 2000, 4096 }) {
        model.computeUiCoeff(divs);
        model.evaluateResponse(divs, divs);
        EXPECT_NEAR(model.bandLevel(4), atTop, 1e-6) << divs;
        model.evaluateResponse(0, divs);
        // Position 0.4 is a corner near 317 Hz, so at 20 Hz a second-order high-pass is down by
        // roughly 48 dB.
        EXPECT_LT(20 * model.bandLevel(4), -20) << divs;
    }
    // Tables for another width are not read for this one.
    model.computeUiCoeff(10);
    model.evaluateResponse(2000, 2000);
    EXPECT_NEAR(model.bandLevel(4), atTop, 1e-6);
    // A non-high-pass type on the sampled band draws flat.
    model.setBandFilterType(4, 0.0);
    model.prepareBandCoefficients(4);
    model.evaluateResponse(0, 2000);
    // Column 0 is where the former high-pass was deepest, so a leftover curve could not pass for
    // flat.
    EXPECT_EQ(model.bandLevel(4), 0.0f);
}

} // namespace
