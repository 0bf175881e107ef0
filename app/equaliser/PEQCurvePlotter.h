#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace Vorp {

// One biquad: H(z) = (b0 + b1·z⁻¹ + b2·z⁻²) / (1 − a1·z⁻¹ − a2·z⁻²); the
// feedback coefficients are stored with that sign.
struct BiquadCoefficients
{
    float b0 = 1;
    float b1 = 0;
    float b2 = 0;
    float a1 = 0;
    float a2 = 0;
};

// The squared magnitudes of a biquad's numerator and denominator at one
// frequency, narrowed to single precision as the logarithm takes them.
struct MagnitudeTerms
{
    float numerator;
    float denominator;
};

// The parameters of one band in physical units.
struct PlotterBand
{
    double q = 1.0;
    double slope = 0;
    double gain = 0; // dB
    double freq = 22000; // Hz
    int type = 0; // a PEQGraphItem::FilterType
};

// The mixer channel equaliser's curves: one biquad per band at 72 kHz,
// evaluated in dB at every pixel column of the plot and summed into a
// resultant; a dragged control point becomes a normalised frequency and gain,
// sent after a short coalescing delay. Normalised values (0..1) come in from
// the channel model; physical values are kept.
class PEQCurvePlotter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QRectF boundRectangle READ boundRectangle WRITE setBoundRectangle NOTIFY boundRectangleChanged)

public:
    using Curve = QMap<float, float>;

    static constexpr int maxBands = 20;
    static constexpr double sampleRate = 72000;

    PEQCurvePlotter(QObject* parent, int sampleStep);
    ~PEQCurvePlotter() override;

    QRectF boundRectangle() const { return m_boundRectangle; }
    // Emits boundRectangleChanged every time; the plotter's own slot then
    // recomputes every band.
    void setBoundRectangle(const QRectF& r);

    // Sets up n bands (at most maxBands - 1, the last curve being the
    // resultant); a second call starts over instead of adding curves.
    void initBands(int n);
    int bandCount() const { return m_bandCount; }
    const PlotterBand& band(int index) const { return m_bands[static_cast<std::size_t>(index)]; }
    const QList<Curve>& curves() const { return m_curves; }

    // Converts a touch point dragged to item pixels (x, y) into the pending
    // normalised frequency and gain of band id.
    void moveControlPoint(int id, int x, int y);
    // The band's control point: x in plot pixels, y in pixels above the centre line.
    QPointF controlPointFor(int band) const;
    double frequencyToX(double f) const;
    double gainToY(double g) const;

    // Recomputes one band's curve and the resultant, then emits curvesChanged.
    void recomputeBand(int band);

    // The drag-coalescing delay (10 ms).
    int coalescingInterval() const { return m_timer.interval(); }
    void setCoalescingInterval(int ms) { m_timer.setInterval(ms); }
    bool isCoalescing() const { return m_timer.isActive(); }

    static BiquadCoefficients designBiquad(float f, float g, float q, float fs, const QString& design);
    // sin²(π·f/fs), from which the magnitude is evaluated in closed form.
    static double phiOf(double f);
    // phiOf the frequency of every pixel column 0 .. width - 1.
    static std::vector<double> columnPhis(double width);
    // Inline, so that a loop over the columns is vectorised.
    static MagnitudeTerms magnitudeTerms(const BiquadCoefficients& c, double phi)
    {
        const double b0 = c.b0, b1 = c.b1, b2 = c.b2, a1 = c.a1, a2 = c.a2;
        const double numerator
            = (b0 + b1 + b2) * (b0 + b1 + b2) - 4 * phi * (b0 * b1 + 4 * b0 * b2 + b1 * b2) + 16 * phi * phi * b0 * b2;
        const double denominator
            = (1 - a1 - a2) * (1 - a1 - a2) - 4 * phi * (-a1 - 4 * a2 + a1 * a2) - 16 * phi * phi * a2;
        return { static_cast<float>(numerator), static_cast<float>(denominator) };
    }
    static float magnitudeDb(const BiquadCoefficients& c, double f);
    // 10 · (log10 numerator − log10 denominator) through fastLog10.
    static float levelDb(MagnitudeTerms terms);
    // log10 from the float's exponent and a cubic in its mantissa, about 0.0004 off at most.
    static float fastLog10(float x)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        float m = 0.5f;
        int e = -32;
        if (x != 0) {
            e = static_cast<int>((bits >> 23) & 0xffu) - 126;
            const std::uint32_t mantissaBits = (bits & 0x807fffffu) | (126u << 23);
            std::memcpy(&m, &mantissaBits, sizeof m);
        }
        const float log2 = static_cast<float>(e) + (((1.2313379f * m - 4.1180587f) * m + 6.021541f) * m - 3.1338398f);
        return log2 * 0.30103f;
    }
    // The design used for a filter type.
    static QString designName(int type);
    // The resultant of curves 0 .. bandCount - 1 over the columns 0 .. width - 1:
    // at x, the sum of each band's mean of its samples at x and x + 1; 0 at the
    // last column.
    static Curve resultantOf(const QList<Curve>& curves, int bandCount, double width);
    // The same over per-column levels into out (resized to the columns).
    static void sumResultant(
        const std::vector<std::vector<float>>& levels, int bandCount, std::size_t columns, std::vector<float>& out);
    // A band's level in pixels at every column of phis, for a plot of the given height.
    template <typename Log10>
    static void bandLevels(
        const BiquadCoefficients& c, const std::vector<double>& phis, double height, float* out, Log10 log10)
    {
        // A copy the levels written cannot alias, so the loop is vectorised.
        const BiquadCoefficients k = c;
        const std::size_t columns = phis.size();
        for (std::size_t x = 0; x < columns; ++x) {
            const MagnitudeTerms terms = magnitudeTerms(k, phis[x]);
            float d = 10.0f * (log10(terms.numerator) - log10(terms.denominator));
            d = d < -20.0f ? -20.0f : d > 20.0f ? 20.0f : d;
            out[x] = static_cast<float>(height * d / 20);
        }
    }
    // Writes levels into a curve keyed 0, 1, 2 …: in place when it already
    // has one key per level, else anew.
    static void writeCurve(Curve& curve, const std::vector<float>& levels);

signals:
    // The curves changed: one per band in band order, then the resultant. The item connects to it.
    void curvesChanged(QList<QMap<float, float>>& m);
    void boundRectangleChanged(QRectF m);
    // Normalised frequency and gain of a drag, once per coalescing delay; the
    // item relays them. A low- or high-pass corner gives its frequency only.
    void newFrequency(double val);
    void newGain(double val);

public slots:
    void onBoundRectangleChanged(QRectF r);
    void onValueChanged(int band, QString param, double val, bool fromDevice);
    void timerTick();

private:
    void setupBand(int band);
    void prepareColumns();

    int m_bandCount = 0;
    int m_sampleStep;
    QTimer m_timer;
    QRectF m_boundRectangle;
    BiquadCoefficients m_coefficients;
    std::array<PlotterBand, maxBands> m_bands;
    QList<Curve> m_curves;
    QMap<QPair<int, QString>, double> m_values;
    float m_pendingFrequency = 0;
    // None while a low- or high-pass corner is dragged.
    std::optional<float> m_pendingGain;
    // sin²(π·f/fs) of every pixel column's frequency, for the plot width it was made for.
    std::vector<double> m_columnPhis;
    double m_columnsWidth = 0;
    // The curves' levels per column, kept beside the maps: the resultant is
    // summed from them and the maps are written from them without rebuilding.
    std::vector<std::vector<float>> m_bandLevels;
    std::vector<float> m_resultantLevels;
};

} // namespace Vorp
