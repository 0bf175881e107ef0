/*
 * Checks the curve plotter on its own, without a page or a channel. The first group of tests
 * compares its biquad designs and fast logarithm with the same formulas in double precision. The
 * second feeds normalised values through onValueChanged, as the channel model would, and reads
 * back bands, curves and control points. Curves are maps from pixel column to height above the
 * centre line, one per band and then the resultant. Drags take the opposite way: moveControlPoint
 * starts a delay, after which the plotter emits normalised values and waits for the model to
 * return them.
 */
#include "NormalisedValues.h"
#include "core/LogCapture.h"

#include "equaliser/PEQCurvePlotter.h"
#include "equaliser/PEQGraphItem.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace Vorp;
using namespace EqualiserTest;

namespace {

constexpr double width = 750;
// The height covers 20 dB, from the centre line to one edge, so 1 dB is 5 pixels. Drag positions
// therefore run from 0 at the top to 200 at the bottom.
constexpr double height = 100;

// The biquad's level in dB, evaluated directly in double precision.
double exactDb(const BiquadCoefficients& c, double f)
{
    // One sample of delay at frequency f, as a point on the unit circle; its square is a delay of
    // two samples.
    const std::complex<double> z1 = std::polar(1.0, -2 * M_PI * f / PEQCurvePlotter::sampleRate);
    const std::complex<double> z2 = z1 * z1;
    // The feedback coefficients are stored with their sign turned, which is why a1 and a2 are
    // subtracted here.
    const std::complex<double> h
        = (double(c.b0) + double(c.b1) * z1 + double(c.b2) * z2) / (1.0 - double(c.a1) * z1 - double(c.a2) * z2);
    return 20 * std::log10(std::abs(h));
}

// The same closed form as the plotter's, with an exact logarithm.
double exactLogDb(const BiquadCoefficients& c, double f)
{
    // Shares the plotter's numerator and denominator, so a difference from magnitudeDb comes from
    // the logarithm and not from the closed form.
    const MagnitudeTerms terms = PEQCurvePlotter::magnitudeTerms(c, PEQCurvePlotter::phiOf(f));
    return 10 * (std::log10(double(terms.numerator)) - std::log10(double(terms.denominator)));
}

double columnFrequency(int x)
{
    // The inverse of columnOf without the rounding: column 0 is 20 Hz, 375 is 663 Hz and 750 would
    // be 22 kHz.
    return 20 * std::pow(1100.0, x / width);
}

// Arguments for designBiquad, where the name selects the filter. For peaks and shelves g is the
// level in dB; the pass filters carry the 0.04 that the plotter gives their bands and a q of 0.
struct Design
{
    const char* name;
    float f;
    float g;
    float q;
};

const Design designs[] = {
    { "Peaking VORP", 1000, 12, 0.7f },
    { "Peaking VORP", 80, -15, 4 },
    { "Peaking VORP", 12000, 20, 15 },
    { "Peaking VORP", 300, -6, 0.05f },
    { "Low Shelf VORP", 200, 9, 0.5f },
    { "Low Shelf VORP", 150, -12, 1 },
    { "High Shelf VORP", 4000, 6, 0.3f },
    { "High Shelf VORP", 8000, -18, 1 },
    { "Lowpass 2", 2000, 0.04f, 0 },
    { "Highpass 2", 120, 0.04f, 0 },
};

// A plotter over a 750 × 100 plot with bands set up through the channel model's values.
class PEQCurvePlotterTest : public testing::Test
{
protected:
    // Not the framework's SetUp: each test calls it with its own band count. The bands come first,
    // so that setting the rectangle has curves to compute.
    void setUp(int bands)
    {
        plotter.initBands(bands);
        plotter.setBoundRectangle(QRectF(0, 0, width, height));
    }
    // Passes true for fromDevice, since the plotter ignores values that do not come from the
    // model.
    void set(int band, const char* param, double val) { plotter.onValueChanged(band, param, val, true); }
    void setPeak(int band, double hz, double db, double q)
    {
        set(band, "freq", normFreq(hz));
        set(band, "q", normQ(q));
        set(band, "gain", normGain(db));
    }
    // The map gives 0 for a missing column, which looks just like the centre line. Tests that
    // expect 0 therefore check the size of the curve as well.
    float at(int curve, int x) const { return plotter.curves().at(curve).value(float(x)); }
    // The nearest column to a frequency: 1000 Hz is 0.5586 of the width, so column 419.
    int columnOf(double hz) const { return int(std::lround(width * normFreq(hz))); }

    PEQCurvePlotter plotter { nullptr, 10 };
};

} // namespace

TEST(PEQCurvePlotterMathsTest, DesignsMatchTheirBiquadEvaluatedDirectly)
{
    for (const Design& d : designs) {
        const BiquadCoefficients c = PEQCurvePlotter::designBiquad(d.f, d.g, d.q, PEQCurvePlotter::sampleRate, d.name);
        // Steps of 25 give 30 frequencies spread evenly over the logarithmic axis.
        for (int x = 0; x < width; x += 25) {
            const double f = columnFrequency(x);
            EXPECT_NEAR(PEQCurvePlotter::magnitudeDb(c, f), exactDb(c, f), 0.05) << d.name << " " << d.f << " at " << f;
        }
    }
}

TEST(PEQCurvePlotterMathsTest, DesignsReachTheirLevelAtTheirFrequency)
{
    const double fs = PEQCurvePlotter::sampleRate;
    for (const Design& d : designs) {
        const BiquadCoefficients c = PEQCurvePlotter::designBiquad(d.f, d.g, d.q, fs, d.name);
        const QString name = d.name;
        // The name decides what level to expect at the design frequency: a peak reaches its full
        // gain, a shelf half of it and a pass filter its half-power point.
        double expected = d.g;
        if (name.contains("Shelf")) {
            // Half the plateau, which is the gain: at 0 Hz for the low shelf, at half the sample rate for the high.
            const double plateau = exactDb(c, name.startsWith("Low") ? 0 : fs / 2);
            EXPECT_NEAR(plateau, d.g, 0.05) << d.name << " " << d.f;
            expected = plateau / 2;
        } else if (name.contains("pass")) {
            // Half power: 10 * log10(0.5).
            expected = -3.0103;
        }
        EXPECT_NEAR(exactDb(c, d.f), expected, 0.05) << d.name << " " << d.f;
    }
}

TEST(PEQCurvePlotterMathsTest, FastLogarithmStaysWithinItsKnownError)
{
    // The approximation is not exact even at 1. The value is pinned so that a change of its
    // constants shows up.
    EXPECT_NEAR(PEQCurvePlotter::fastLog10(1), 0.0004, 0.00002);
    for (float x : { 1e-6f, 0.003f, 0.5f, 0.7f, 1.5f, 10.0f, 12345.0f, 3e7f })
        EXPECT_NEAR(PEQCurvePlotter::fastLog10(x), std::log10(x), 0.0005) << x;

    // A level is 10 times the difference of two logarithms. With each off by at most 0.0005 the
    // errors add up to 0.01 dB, within the 0.02 allowed.
    for (const Design& d : designs) {
        const BiquadCoefficients c = PEQCurvePlotter::designBiquad(d.f, d.g, d.q, PEQCurvePlotter::sampleRate, d.name);
        for (int x = 0; x < width; x += 10) {
            const double f = columnFrequency(x);
            EXPECT_NEAR(PEQCurvePlotter::magnitudeDb(c, f), exactLogDb(c, f), 0.02) << d.name << " at " << f;
        }
    }
}

TEST_F(PEQCurvePlotterTest, ValuesApplyOnlyFromTheModelAndOnlyWhenTheyChange)
{
    setUp(2);
    set(1, "type", PEQGraphItem::HighPass2);
    // Attached after the type is set, so the redraw for that change is not counted.
    QSignalSpy curves(&plotter, &PEQCurvePlotter::curvesChanged);
    const struct
    {
        int band;
        const char* param;
        double val;
        bool fromDevice;
        int recomputes;
    } cases[] = {
        { 0, "freq", 0.5, false, 0 },
        { 0, "freq", 0.5, true, 1 },
        { 0, "freq", 0.5, true, 0 },
        { 0, "gain", 0.8, true, 1 },
        { 0, "q", 0.8, true, 1 },
        { 0, "q", 0.8, true, 0 },
        { 0, "slope", 0.3, true, 1 },
        { 0, "colour", 0.3, true, 0 },
        { 1, "gain", 0.9, true, 1 },
        { 1, "gain", 0.1, true, 0 },
        { 2, "gain", 0.9, true, 0 },
        { -1, "freq", 0.1, true, 0 },
    };
    // The cases build on each other, so their order matters: a repeated value counts as unchanged
    // because an earlier case set it. Band 1 redraws once when its gain goes from 0 to the fixed
    // 0.04, and not for the next value. With two bands, 2 and -1 are out of range.
    for (const auto& c : cases) {
        curves.clear();
        plotter.onValueChanged(c.band, c.param, c.val, c.fromDevice);
        EXPECT_EQ(curves.count(), c.recomputes) << c.band << " " << c.param << " " << c.val << " " << c.fromDevice;
    }
    // 20 * 1100^0.5 = 663.3 Hz, and the gain below is 0.8 * 40 - 20 = 12 dB.
    EXPECT_NEAR(plotter.band(0).freq, 663.3, 0.1);
    EXPECT_DOUBLE_EQ(plotter.band(0).gain, 12);
    EXPECT_NEAR(plotter.band(0).q, 0.05 * std::pow(300.0, 0.8), 1e-9);
    EXPECT_DOUBLE_EQ(plotter.band(0).slope, 0.3);
    // A pass band ignores the gain it is sent and holds 0.04 dB, so it is drawn.
    EXPECT_DOUBLE_EQ(plotter.band(1).gain, 0.04);
    // Below -50 pixels means more than 10 dB down, so the high-pass really is drawn.
    EXPECT_LT(at(1, 10), -50);
}

TEST_F(PEQCurvePlotterTest, AFlatBandDrawsOnTheCentreLineAndAddsNothing)
{
    setUp(2);
    setPeak(1, 1000, 12, 0.7);
    // Kept as a copy, so that it still holds the old resultant after band 0 is changed.
    const QMap<float, float> resultant = plotter.curves().at(2);
    set(0, "freq", normFreq(500));
    set(0, "q", normQ(2));
    ASSERT_EQ(plotter.band(0).gain, 0);
    // An empty curve would pass the loop below without checking anything.
    ASSERT_EQ(plotter.curves().at(0).size(), int(width));
    for (float v : plotter.curves().at(0))
        ASSERT_EQ(v, 0);
    EXPECT_EQ(plotter.curves().at(2), resultant);
}

TEST_F(PEQCurvePlotterTest, CurvesAreInPixelsAboveTheCentreLineClampedToTwentyDbPerBand)
{
    setUp(3);
    setPeak(0, 1000, 12, 0.7);
    setPeak(1, 1000, -12, 0.7);
    set(2, "type", PEQGraphItem::HighPass2);
    set(2, "freq", normFreq(2000));
    set(2, "gain", 0.5);
    const int peak = columnOf(1000);
    EXPECT_NEAR(peak, 0.558 * width, 1);
    // 12 dB of the 20 that fit is 60 of the 100 pixels.
    EXPECT_NEAR(at(0, peak), height * 12 / 20, 0.3);
    EXPECT_NEAR(at(1, peak), -height * 12 / 20, 0.3);
    // Column 0 is 20 Hz, two decades under the corner. A second-order slope is about 80 dB down
    // there, so the curve is clamped at the bottom edge.
    EXPECT_EQ(at(2, 0), -height);
    EXPECT_NEAR(at(2, columnOf(2000)), -height * 3.01 / 20, 0.3);
    // The resultant's last column is 0 rather than a mean with a sample beyond the plot.
    ASSERT_EQ(plotter.curves().size(), 4);
    EXPECT_EQ(plotter.curves().at(3).size(), int(width));
    EXPECT_EQ(plotter.curves().at(3).last(), 0);
}

TEST_F(PEQCurvePlotterTest, TheResultantIsNotClamped)
{
    setUp(2);
    setPeak(0, 1000, 20, 0.7);
    setPeak(1, 1000, 20, 0.7);
    const int peak = columnOf(1000);
    // Two bands of 20 dB add up to 40 dB, or 200 pixels, twice what a single band may show.
    EXPECT_NEAR(at(2, peak), 2 * height, 1);
    // Each column is the mean of a band's sample there and at the next column.
    for (int x : { 0, 100, peak, 700 })
        EXPECT_FLOAT_EQ(at(2, x), (at(0, x) + at(0, x + 1)) / 2 + (at(1, x) + at(1, x + 1)) / 2) << x;
}

TEST_F(PEQCurvePlotterTest, AResizeRecomputesEveryBandOnce)
{
    setUp(5);
    setPeak(2, 300, 6, 1);
    QSignalSpy curves(&plotter, &PEQCurvePlotter::curvesChanged);
    plotter.setBoundRectangle(QRectF(0, 0, 500, 80));
    // One signal for each of the five bands. The resultant is redrawn too but adds no signal of
    // its own.
    EXPECT_EQ(curves.count(), 5);
    for (const auto& curve : plotter.curves())
        EXPECT_EQ(curve.size(), 500);
    // The new height counts as 20 dB, so 6 dB is now 24 pixels.
    EXPECT_NEAR(at(2, int(std::lround(500 * normFreq(300)))), 80 * 6 / 20.0, 0.3);
}

TEST_F(PEQCurvePlotterTest, BandCountsBeyondTheCurvesThatCanBeDrawnAreRefusedAndASecondSetUpStartsOver)
{
    QuillonAppTest::LogCapture log;
    // The limit is on curves, and the resultant takes one: 20 bands would need 21, while the 19
    // below need exactly 20.
    plotter.initBands(20);
    EXPECT_EQ(plotter.bandCount(), 0);
    EXPECT_TRUE(plotter.curves().isEmpty());
    EXPECT_TRUE(log.contains("20 bands"));

    setUp(19);
    EXPECT_EQ(plotter.curves().size(), 20);
    setPeak(3, 100, 6, 1);
    setUp(5);
    EXPECT_EQ(plotter.curves().size(), 6);
    // The 6 dB set before the second set-up must be gone.
    EXPECT_EQ(plotter.band(3).gain, 0);
}

TEST_F(PEQCurvePlotterTest, DraggingAControlPointGivesNormalisedValues)
{
    setUp(2);
    set(1, "type", PEQGraphItem::HighPass2);
    // With no delay, one pass of the event loop is enough to deliver the values.
    plotter.setCoalescingInterval(0);
    QSignalSpy frequencies(&plotter, &PEQCurvePlotter::newFrequency);
    QSignalSpy gains(&plotter, &PEQCurvePlotter::newGain);
    const struct
    {
        int band;
        int x;
        int y;
        double frequency;
        double gain;
    } cases[] = {
        { 0, 375, 0, 0.5, 1 },
        { 0, 150, 100, 0.2, 0.5 },
        { 0, 0, 200, 0, 0 },
        // A high-pass corner has no gain on the mixer: none is given.
        { 1, 750, 0, 0.5588, -1 },
        { 1, 75, 180, 0.1, -1 },
    };
    // Frequency is x / 750 and gain is 1 - y / 200, so x = 150 with y = 100 gives 0.2 and 0.5. An
    // expected gain of -1 means that no gain signal may come. The high-pass dragged to the right
    // edge reports its limit of 0.5588.
    for (const auto& c : cases) {
        frequencies.clear();
        gains.clear();
        plotter.moveControlPoint(c.band, c.x, c.y);
        QCoreApplication::processEvents();
        ASSERT_EQ(frequencies.count(), 1);
        EXPECT_NEAR(frequencies.at(0).at(0).toDouble(), c.frequency, 1e-6) << c.band << " " << c.x;
        ASSERT_EQ(gains.count(), c.gain < 0 ? 0 : 1) << c.band << " " << c.y;
        if (c.gain >= 0) {
            EXPECT_NEAR(gains.at(0).at(0).toDouble(), c.gain, 1e-6) << c.band << " " << c.y;
        }
        // The control point follows the drag itself, before the model sends the value back.
        const QPointF point = plotter.controlPointFor(c.band);
        // Not limited like the value sent: the high-pass point stays at 750 under the pointer. Its
        // y is measured upwards from the centre line, so a drag to 180 reads back as -80.
        EXPECT_NEAR(point.x(), c.x, 1e-6);
        EXPECT_NEAR(point.y(), height - c.y, 1e-9);
    }
}

TEST_F(PEQCurvePlotterTest, DragsWithinOneDelaySendOnePairWithTheLastValues)
{
    setUp(1);
    // The interval given to the constructor, read before it is replaced.
    EXPECT_EQ(plotter.coalescingInterval(), 10);
    plotter.setCoalescingInterval(0);
    QSignalSpy frequencies(&plotter, &PEQCurvePlotter::newFrequency);
    QSignalSpy gains(&plotter, &PEQCurvePlotter::newGain);
    QSignalSpy curves(&plotter, &PEQCurvePlotter::curvesChanged);
    plotter.moveControlPoint(0, 100, 50);
    plotter.moveControlPoint(0, 200, 60);
    plotter.moveControlPoint(0, 300, 150);
    EXPECT_TRUE(plotter.isCoalescing());
    EXPECT_EQ(frequencies.count(), 0);
    QCoreApplication::processEvents();
    // A second pass, so that a surplus pair of signals would be caught.
    QCoreApplication::processEvents();
    ASSERT_EQ(frequencies.count(), 1);
    ASSERT_EQ(gains.count(), 1);
    // From the last move alone: 300 / 750 = 0.4 and 1 - 150 / 200 = 0.25.
    EXPECT_NEAR(frequencies.at(0).at(0).toDouble(), 0.4, 1e-6);
    EXPECT_NEAR(gains.at(0).at(0).toDouble(), 0.25, 1e-6);
    // The curve changes only when the model sends the value back.
    EXPECT_EQ(curves.count(), 0);
}

TEST_F(PEQCurvePlotterTest, ControlPointsAndAxisConversions)
{
    setUp(2);
    // A band never set sits at 22 kHz, the right edge, on the centre line.
    EXPECT_NEAR(plotter.controlPointFor(0).x(), width, 1e-6);
    EXPECT_EQ(plotter.controlPointFor(0).y(), 0);
    setPeak(1, 1000, -10, 1);
    EXPECT_NEAR(plotter.controlPointFor(1).x(), columnOf(1000), 0.5);
    // -10 dB is half of the 20 that fit below the line, so -50 pixels.
    EXPECT_NEAR(plotter.controlPointFor(1).y(), -height / 2, 1e-9);

    EXPECT_NEAR(plotter.frequencyToX(20), 0, 1e-3);
    EXPECT_NEAR(plotter.frequencyToX(22000), width, 1e-3);
    // Frequencies beyond the axis stop at its edge.
    EXPECT_NEAR(plotter.frequencyToX(50000), width, 1e-3);
    // Unlike controlPointFor, this counts from the bottom of the plot: -20 dB is 0, 0 dB is 100,
    // and 30 dB is held at the 200 of +20 dB.
    EXPECT_DOUBLE_EQ(plotter.gainToY(-20), 0);
    EXPECT_DOUBLE_EQ(plotter.gainToY(0), height);
    EXPECT_DOUBLE_EQ(plotter.gainToY(30), 2 * height);

    // No rectangle has been set, so there is no axis to map to and both conversions give 0.
    PEQCurvePlotter empty(nullptr, 10);
    EXPECT_EQ(empty.frequencyToX(1000), 0);
    EXPECT_EQ(empty.gainToY(10), 0);
}
