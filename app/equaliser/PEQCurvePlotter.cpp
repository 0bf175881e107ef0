/*
 * Turns equaliser band parameters into curves in plot pixels, and drags into normalised values. A
 * device value reaches onValueChanged, which stores it in physical units and calls recomputeBand:
 * that designs one biquad, evaluates it at the plot's pixel columns, rewrites the band's curve,
 * sums the resultant afresh and emits curvesChanged. initBands has to come first and the rectangle
 * needs a positive width, or nothing is computed. Drags go the other way: moveControlPoint keeps
 * the newest position as pending and a single-shot timer sends it, leaving the parameters behind
 * the curves untouched.
 */
#include "PEQCurvePlotter.h"

#include "PEQGraphItem.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <cmath>

namespace Vorp {

namespace {

// The frequency axis: 20 · 1100^v Hz for v from 0 at the left to 1 at the right.
constexpr float log10Of1100 = 3.0413923f;
constexpr float log10Of20 = 1.30103f;
constexpr double lnOf20 = 2.995732273553991;
constexpr double lnOf1100 = 7.0030654587864625;
constexpr double pi = 3.14159265358979323846;

constexpr float twoPiF = 6.2831855f;
constexpr float piF = 3.1415927f;
// 10^0.75 in single precision.
constexpr float shelfAndPeakC = 5.6234130859375f;
constexpr float sqrtHalfF = 0.70710677f;

// Dragged low- and high-pass corners stop at about 1 kHz.
constexpr float passCornerLimit = 0.5588f;
// Pass bands ignore the gain; a gain other than 0 keeps them drawn.
constexpr double passBandGain = 0.04;
constexpr int defaultCoalescingMs = 10;

const QString freqParam = QStringLiteral("freq");
const QString gainParam = QStringLiteral("gain");
const QString qParam = QStringLiteral("q");
const QString slopeParam = QStringLiteral("slope");
const QString typeParam = QStringLiteral("type");

bool isPassType(int type)
{
    return type == PEQGraphItem::LowPass2 || type == PEQGraphItem::HighPass2;
}

// g is in dB and A its signed linear gain, so A is below 1 in a cut. At the band's frequency the
// response is A; at 0 Hz and at half the sample rate it is 1. The cut branch is the inverse of the
// boost by the same amount, so +6 dB and −6 dB bands of equal q and frequency cancel in the
// resultant.
BiquadCoefficients peaking(float T, float A, float g, float q)
{
    const float c = shelfAndPeakC;
    // c² is about 31.6, so K comes to about 1.033 · q. A q of 0 makes M and N zero and leaves the
    // constant gain A along the whole axis, a case setupBand turns into 0 dB.
    const float K = q * c * std::sqrt(1.0f / (c * c - 2.0f));
    const float M = K * T * T;
    const float N = 4.0f * K;
    const float P = 2.0f * T;
    BiquadCoefficients r;
    if (g >= 0) {
        const float s = 1.0f / (M + P + N);
        r.b0 = (M + A * P + N) * s;
        r.b2 = (M - A * P + N) * s;
        r.a1 = -2.0f * (M - N) * s;
        r.a2 = -(M - P + N) * s;
    } else {
        const float s = 1.0f / (A * N + A * M + P);
        r.b0 = A * (M + P + N) * s;
        r.b2 = A * (M - P + N) * s;
        r.a1 = -2.0f * A * (M - N) * s;
        r.a2 = -(A * N + A * M - P) * s;
    }
    r.b1 = -r.a1;
    return r;
}

// A negative quotient (a slope argument far out of range) gives non-numbers,
// which draw nothing.
float shelfK(float q)
{
    // The divisor is about 55.67 − 1.88 · q, so the root is real for q from 0 up to about 29.6. A
    // q of 12 gives 67.5 / 33.1 and a K of about 1.43.
    const float c = shelfAndPeakC;
    const double quotient = static_cast<double>(q * c)
        / ((c - 1.0f) * 12.041199826559248 - q * (c - 2.0 * std::sqrt(static_cast<double>(c)) + 1.0));
    return static_cast<float>(std::sqrt(quotient));
}

// A comes from |g| and so is at least 1; R is its square root. A boost gives A at 0 Hz, 1 at half
// the sample rate and R at the corner, which is half the gain in dB: 6 dB for a 12 dB shelf. A cut
// swaps numerator and denominator, which turns A into 1 / A.
BiquadCoefficients lowShelf(float T, float A, float R, bool boost, float q)
{
    const float K = shelfK(q);
    const float M = K * T * T;
    const float N = 4.0f * K;
    BiquadCoefficients r;
    if (boost) {
        const float s = 1.0f / (M + 2.0f * R * T + R * N);
        r.b0 = (A * M + 2.0f * A * T + R * N) * s;
        r.b1 = 2.0f * (A * M - R * N) * s;
        r.b2 = (A * M - 2.0f * A * T + R * N) * s;
        r.a1 = -2.0f * (M - R * N) * s;
        r.a2 = -(M - 2.0f * R * T + R * N) * s;
    } else {
        const float s = 1.0f / (A * M + 2.0f * A * T + R * N);
        r.b0 = (M + 2.0f * R * T + R * N) * s;
        r.b1 = 2.0f * (M - R * N) * s;
        r.b2 = (M - 2.0f * R * T + R * N) * s;
        r.a1 = -2.0f * (A * M - R * N) * s;
        r.a2 = -(A * M - 2.0f * A * T + R * N) * s;
    }
    return r;
}

// The mirror of lowShelf: R moves from N into M, so A is reached at half the sample rate and the
// response at 0 Hz stays at 1.
BiquadCoefficients highShelf(float T, float A, float R, bool boost, float q)
{
    const float K = shelfK(q);
    const float M = K * T * T * R;
    const float N = 4.0f * K;
    BiquadCoefficients r;
    if (boost) {
        const float s = 1.0f / (M + 2.0f * R * T + N);
        r.b0 = (M + 2.0f * A * T + A * N) * s;
        r.b1 = 2.0f * (M - A * N) * s;
        r.b2 = (M - 2.0f * A * T + A * N) * s;
        r.a1 = -2.0f * (M - N) * s;
        r.a2 = -(M - 2.0f * R * T + N) * s;
    } else {
        const float s = 1.0f / (M + 2.0f * A * T + A * N);
        r.b0 = (M + 2.0f * R * T + N) * s;
        r.b1 = 2.0f * (M - N) * s;
        r.b2 = (M - 2.0f * R * T + N) * s;
        r.a1 = -2.0f * (M - A * N) * s;
        r.a2 = -(M - 2.0f * A * T + A * N) * s;
    }
    return r;
}

// Second-order Butterworth by the bilinear transform: u is the prewarped corner, which puts the −3
// dB point at f itself. f has to stay below fs / 2, where the tangent runs off.
BiquadCoefficients lowPass(float f, float fs)
{
    const float u = std::tan(piF * f / fs);
    const float s = 1.0f / (u * u + 1.4142135f * u + 1.0f);
    BiquadCoefficients r;
    r.b0 = u * u * s;
    r.b1 = 2.0f * r.b0;
    r.b2 = r.b0;
    r.a1 = -2.0f * (u * u - 1.0f) * s;
    r.a2 = -(u * u - 1.4142135f * u + 1.0f) * s;
    return r;
}

BiquadCoefficients highPass(float w)
{
    const float alpha = sqrtHalfF * std::sin(w);
    const float s = 1.0f / (1.0f + alpha);
    BiquadCoefficients r;
    r.b0 = (1.0f + std::cos(w)) / 2.0f * s;
    r.b1 = -2.0f * r.b0;
    r.b2 = r.b0;
    r.a1 = 2.0f * std::cos(w) * s;
    r.a2 = -(1.0f - alpha) * s;
    return r;
}

} // namespace

PEQCurvePlotter::PEQCurvePlotter(QObject* parent, int sampleStep)
    : QObject(parent)
    , m_sampleStep(sampleStep)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(defaultCoalescingMs);
    // The plotter listens to its own signal. This connection is made first, so the curves are
    // recomputed before outside receivers hear of the new rectangle.
    connect(this, &PEQCurvePlotter::boundRectangleChanged, this, &PEQCurvePlotter::onBoundRectangleChanged);
    connect(&m_timer, &QTimer::timeout, this, &PEQCurvePlotter::timerTick);
}

PEQCurvePlotter::~PEQCurvePlotter() = default;

void PEQCurvePlotter::setBoundRectangle(const QRectF& r)
{
    m_boundRectangle = r;
    emit boundRectangleChanged(r);
}

void PEQCurvePlotter::onBoundRectangleChanged(QRectF r)
{
    m_boundRectangle = r;
    // Each pass sums and emits too. Until the last band is done the resultant mixes levels of the
    // old and the new size, which sumResultant copes with by stopping at the shorter column count.
    for (int band = 0; band < m_bandCount; ++band)
        recomputeBand(band);
}

void PEQCurvePlotter::initBands(int n)
{
    if (n < 0 || n >= maxBands) {
        qWarning().noquote() << "Equaliser curves: refused" << n << "bands, at most" << maxBands - 1 << "are drawn";
        return;
    }
    m_bandCount = n;
    m_bands.fill(PlotterBand());
    m_values.clear();
    m_curves.clear();
    m_bandLevels.assign(static_cast<std::size_t>(n), {});
    m_resultantLevels.clear();
    for (int i = 0; i <= n; ++i)
        m_curves.append(Curve());
}

void PEQCurvePlotter::onValueChanged(int band, QString param, double val, bool fromDevice)
{
    // Values that did not come from the device are ignored. The branches below return on an
    // unchanged value, which saves a new design, sum and signal.
    if (!fromDevice || band < 0 || band >= m_bandCount)
        return;
    PlotterBand& b = m_bands[static_cast<std::size_t>(band)];
    if (param == freqParam) {
        const double freq = std::exp(lnOf20 + val * lnOf1100);
        if (freq == b.freq)
            return;
        b.freq = freq;
        m_values.insert({ band, freqParam }, freq);
    } else if (param == gainParam) {
        // 0.75 becomes 10 dB and 0.5 becomes 0. For a pass type the value is dropped in favour of
        // a small non-zero gain, because recomputeBand draws a gain of exactly 0 as a flat line.
        // The test uses the type stored so far.
        const double gain = isPassType(b.type) ? passBandGain : 40 * val - 20;
        if (gain == b.gain)
            return;
        b.gain = gain;
        m_values.insert({ band, gainParam }, gain);
    } else if (param == qParam) {
        const double q = 0.05 * std::pow(300.0, val);
        if (q == b.q)
            return;
        b.q = q;
        m_values.insert({ band, qParam }, q);
    } else if (param == slopeParam) {
        if (val == b.slope)
            return;
        b.slope = val;
    } else if (param == typeParam) {
        const int type = static_cast<int>(val);
        if (type == b.type)
            return;
        b.type = type;
    } else {
        return;
    }
    recomputeBand(band);
}

// The strings must match those tested in designBiquad, where an unknown name falls through to the
// peaking design without a warning.
QString PEQCurvePlotter::designName(int type)
{
    switch (type) {
    case PEQGraphItem::LowShlef:
        return QStringLiteral("Low Shelf VORP");
    case PEQGraphItem::HighShelf:
        return QStringLiteral("High Shelf VORP");
    case PEQGraphItem::LowPass2:
        return QStringLiteral("Lowpass 2");
    case PEQGraphItem::HighPass2:
        return QStringLiteral("Highpass 2");
    default:
        return QStringLiteral("Peaking VORP");
    }
}

// Leaves its result in m_coefficients, which the bands share: it has to be used before the next
// call overwrites it.
void PEQCurvePlotter::setupBand(int band)
{
    const PlotterBand& b = m_bands[static_cast<std::size_t>(band)];
    const double qArgument = b.type == PEQGraphItem::Peaking ? b.q : b.slope;
    // A q or slope of 0 makes the peaking and shelf designs collapse to a constant gain. Dropping
    // the gain keeps that at 0 dB; otherwise a 12 dB shelf of slope 0 would be a level line at 6
    // dB.
    const double gainArgument = qArgument == 0 ? 0 : b.gain;
    m_coefficients = designBiquad(static_cast<float>(b.freq), static_cast<float>(gainArgument),
        static_cast<float>(qArgument), static_cast<float>(sampleRate), designName(b.type));
}

BiquadCoefficients PEQCurvePlotter::designBiquad(float f, float g, float q, float fs, const QString& design)
{
    const float w = twoPiF * f / fs;
    const float T = 2.0f * std::tan(w / 2.0f);
    if (design == QLatin1String("Lowpass 2"))
        return lowPass(f, fs);
    if (design == QLatin1String("Highpass 2"))
        return highPass(w);
    if (design == QLatin1String("Low Shelf VORP") || design == QLatin1String("High Shelf VORP")) {
        // Shelves take the size of the gain and its direction apart, while peaking takes the
        // signed gain: −6 dB is an A of about 2 with boost false here, and about 0.5 there.
        const float A = std::pow(10.0f, 0.05f * std::fabs(g));
        const float R = std::sqrt(A);
        return design == QLatin1String("Low Shelf VORP") ? lowShelf(T, A, R, g >= 0, q) : highShelf(T, A, R, g >= 0, q);
    }
    return peaking(T, std::pow(10.0f, 0.05f * g), g, q);
}

double PEQCurvePlotter::phiOf(double f)
{
    const double s = std::sin(pi * f / sampleRate);
    return s * s;
}

std::vector<double> PEQCurvePlotter::columnPhis(double width)
{
    std::vector<double> phis;
    // The width need not be whole: 100.5 yields the 101 columns 0 to 100.
    for (int x = 0; x < width; ++x)
        phis.push_back(phiOf(std::pow(10.0, double(log10Of1100) * x / width + double(log10Of20))));
    return phis;
}

float PEQCurvePlotter::magnitudeDb(const BiquadCoefficients& c, double f)
{
    return levelDb(magnitudeTerms(c, phiOf(f)));
}

float PEQCurvePlotter::levelDb(MagnitudeTerms terms)
{
    return 10.0f * (fastLog10(terms.numerator) - fastLog10(terms.denominator));
}

void PEQCurvePlotter::prepareColumns()
{
    // Only the width matters to the columns, so a new height or band value reuses them.
    // m_columnsWidth starts at 0 and recomputeBand lets only positive widths through, so the first
    // call fills them.
    if (m_columnsWidth == m_boundRectangle.width())
        return;
    m_columnsWidth = m_boundRectangle.width();
    m_columnPhis = columnPhis(m_columnsWidth);
}

void PEQCurvePlotter::recomputeBand(int band)
{
    const double width = m_boundRectangle.width();
    if (m_curves.isEmpty() || !(width > 0) || band < 0 || band >= m_bandCount)
        return;
    m_sampleStep = 1;
    prepareColumns();
    setupBand(band);
    std::vector<float>& levels = m_bandLevels[static_cast<std::size_t>(band)];
    levels.resize(m_columnPhis.size());
    // A design with no real solution holds non-numbers, whose logarithm's
    // bits mean nothing (their sign differs between compilers): drawn flat.
    const BiquadCoefficients& c = m_coefficients;
    const bool designed = std::isfinite(c.b0) && std::isfinite(c.b1) && std::isfinite(c.b2) && std::isfinite(c.a1)
        && std::isfinite(c.a2);
    if (m_bands[static_cast<std::size_t>(band)].gain == 0 || !designed)
        std::fill(levels.begin(), levels.end(), 0.0f);
    else
        bandLevels(m_coefficients, m_columnPhis, m_boundRectangle.height(), levels.data(),
            [](float x) { return fastLog10(x); });
    // The levels are pixels by now: bandLevels limits them to ±20 dB and scales by the height, so
    // 10 dB on a height of 100 is 50. The resultant adds such values and is not limited again, so
    // it can pass the plot's edge.
    writeCurve(m_curves[band], levels);
    sumResultant(m_bandLevels, m_bandCount, m_columnPhis.size(), m_resultantLevels);
    writeCurve(m_curves[m_bandCount], m_resultantLevels);
    emit curvesChanged(m_curves);
}

void PEQCurvePlotter::writeCurve(Curve& curve, const std::vector<float>& levels)
{
    // The keys are the column numbers, so an equal count means equal keys and only the values need
    // replacing.
    if (static_cast<std::size_t>(curve.size()) == levels.size()) {
        auto it = curve.begin();
        for (float level : levels)
            (it++).value() = level;
        return;
    }
    Curve fresh;
    for (std::size_t x = 0; x < levels.size(); ++x)
        fresh.insert(fresh.cend(), static_cast<float>(x), levels[x]);
    curve = std::move(fresh);
}

void PEQCurvePlotter::sumResultant(
    const std::vector<std::vector<float>>& levels, int bandCount, std::size_t columns, std::vector<float>& out)
{
    // A band computed for a narrower plot adds nothing past its end.
    out.assign(columns, 0.0f);
    for (int b = 0; b < bandCount && static_cast<std::size_t>(b) < levels.size(); ++b) {
        const std::vector<float>& band = levels[static_cast<std::size_t>(b)];
        const std::size_t n = std::min(band.size(), columns);
        // Each column takes its own half, then the next column's, in two
        // straight passes.
        for (std::size_t x = 0; x < n; ++x)
            out[x] += band[x] / 2;
        for (std::size_t x = 0; x + 1 < n; ++x)
            out[x] += band[x + 1] / 2;
    }
    // The last column has no right-hand neighbour and is set to 0: a single band of 2, 4, 6 gives
    // 3, 5, 0.
    if (!out.empty())
        out.back() = 0;
}

PEQCurvePlotter::Curve PEQCurvePlotter::resultantOf(const QList<Curve>& curves, int bandCount, double width)
{
    // Every curve holds its samples at the columns 0, 1, 2 … of the width it
    // was made for, so the first key not below x is x and the first above it
    // x + 1; a curve made for a narrower plot adds nothing past its end.
    std::vector<float> sums;
    for (int x = 0; x < width; ++x)
        sums.push_back(0);
    const int columns = static_cast<int>(sums.size());
    for (int b = 0; b < bandCount && b < curves.size(); ++b) {
        int x = 0;
        // Each sample gives half to its own column and half to the one before, which yields the
        // same means as sumResultant, added in the same order.
        for (auto it = curves[b].cbegin(); it != curves[b].cend() && x < columns; ++it, ++x) {
            const float half = it.value() / 2;
            sums[static_cast<std::size_t>(x)] += half;
            if (x > 0)
                sums[static_cast<std::size_t>(x - 1)] += half;
        }
    }
    Curve resultant;
    for (int x = 0; x < columns; ++x)
        resultant.insert(
            resultant.cend(), static_cast<float>(x), x + 1 < columns ? sums[static_cast<std::size_t>(x)] : 0);
    return resultant;
}

void PEQCurvePlotter::moveControlPoint(int id, int x, int y)
{
    const double width = m_boundRectangle.width();
    const double height = m_boundRectangle.height();
    if (id < 0 || id >= m_bandCount || !(width > 0) || !(height > 0))
        return;
    const double position = x / width;
    m_pendingFrequency = static_cast<float>(position);
    m_values.insert({ id, freqParam }, std::exp(lnOf20 + position * lnOf1100));
    const int type = m_bands[static_cast<std::size_t>(id)].type;
    if (type == PEQGraphItem::LowPass2)
        m_pendingFrequency = std::max(m_pendingFrequency, passCornerLimit);
    else if (type == PEQGraphItem::HighPass2)
        m_pendingFrequency = std::min(m_pendingFrequency, passCornerLimit);
    // A filter carries its frequency only: the mixer has no gain for it.
    m_pendingGain = isPassType(type) ? std::nullopt : std::optional<float>(static_cast<float>(1 - y / (2 * height)));
    // y counts down from the top and 0 dB lies at y = height. On a height of 100, y = 50 gives a
    // normalised gain of 0.75 above and 10 dB here.
    m_values.insert({ id, gainParam }, (height - y) * 20 / height);
    // A running timer is left alone. Restarting it would hold the signals back until the drag
    // pauses; this way a steady drag is sent once per interval with its newest position.
    if (!m_timer.isActive())
        m_timer.start();
}

void PEQCurvePlotter::timerTick()
{
    // The signals carry no band id, so the receiver has to know which band is dragged. Each
    // accepted move replaces the optional gain, so a pass corner does not resend that of an
    // earlier drag.
    emit newFrequency(static_cast<double>(m_pendingFrequency));
    if (m_pendingGain)
        emit newGain(static_cast<double>(*m_pendingGain));
}

QPointF PEQCurvePlotter::controlPointFor(int band) const
{
    if (band < 0 || band >= m_bandCount)
        return {};
    // A band never set since initBands sits at its initial frequency and gain.
    const PlotterBand& b = m_bands[static_cast<std::size_t>(band)];
    const double freq = m_values.value({ band, freqParam }, b.freq);
    const double gain = m_values.value({ band, gainParam }, b.gain);
    return { m_boundRectangle.width() * (std::log(freq) - lnOf20) / lnOf1100, m_boundRectangle.height() / 20 * gain };
}

double PEQCurvePlotter::frequencyToX(double f) const
{
    if (m_boundRectangle.width() == 0 || m_boundRectangle.height() == 0)
        return 0;
    f = std::clamp(f, 20.0, 22000.0);
    return m_boundRectangle.width() * (std::log10(f) - double(log10Of20)) / double(log10Of1100);
}

double PEQCurvePlotter::gainToY(double g) const
{
    if (m_boundRectangle.width() == 0 || m_boundRectangle.height() == 0)
        return 0;
    g = std::clamp(g, -20.0, 20.0);
    // The result grows with the gain: with a height of 100, −20 dB gives 0, 0 dB gives 100 and 20
    // dB gives 200.
    return 2 * m_boundRectangle.height() * (g + 20) / 40;
}

} // namespace Vorp
