// The mixer equaliser's curve plotter at a plot 750 pixels wide with six
// bands. One band recomputed with the plotter's fastLog10, against the same
// steps with std::log10; the resultant of six bands over the QMap curves and
// the plotter's own from its per-column levels, against the same sum over
// plain vectors. Two more pairs show where the time goes: the band's levels
// alone into a plain array with each logarithm, and the resultant found by a
// key lookup per column and band instead of walking the curves in step.
#include "equaliser/PEQCurvePlotter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Vorp::PEQCurvePlotter;

constexpr double width = 750;
constexpr double height = 120;
constexpr int bands = 6;
constexpr int changedBand = 2;

// Six bands spread over the range, boosts and cuts, as a channel's equaliser.
void setUp(PEQCurvePlotter& plotter)
{
    plotter.initBands(bands);
    plotter.setBoundRectangle(QRectF(0, 0, width, height));
    for (int b = 0; b < bands; ++b) {
        plotter.onValueChanged(b, "freq", 0.1 + 0.15 * b, true);
        plotter.onValueChanged(b, "q", 0.3 + 0.05 * b, true);
        plotter.onValueChanged(b, "gain", b % 2 ? 0.3 : 0.75, true);
    }
}

// The bands' levels per column, as the plotter keeps them beside its curves.
std::vector<std::vector<float>> levelsOf(const QList<PEQCurvePlotter::Curve>& curves)
{
    std::vector<std::vector<float>> levels;
    for (int b = 0; b < bands; ++b)
        levels.emplace_back(curves.at(b).cbegin(), curves.at(b).cend());
    return levels;
}

void BM_RecomputeBand_FastLog10(benchmark::State& state)
{
    PEQCurvePlotter plotter(nullptr, 10);
    setUp(plotter);
    for (auto _ : state)
        plotter.recomputeBand(changedBand);
}
BENCHMARK(BM_RecomputeBand_FastLog10)->Unit(benchmark::kMicrosecond);

// The plotter's own steps for one band, each logarithm std::log10: the
// band's levels, its curve and the resultant written from the levels.
void BM_RecomputeBand_StdLog10Baseline(benchmark::State& state)
{
    PEQCurvePlotter plotter(nullptr, 10);
    setUp(plotter);
    QList<PEQCurvePlotter::Curve> curves = plotter.curves();
    std::vector<std::vector<float>> levels = levelsOf(curves);
    std::vector<float> resultant;
    const std::vector<double> phis = PEQCurvePlotter::columnPhis(width);
    const Vorp::PlotterBand& band = plotter.band(changedBand);
    for (auto _ : state) {
        const Vorp::BiquadCoefficients c = PEQCurvePlotter::designBiquad(float(band.freq), float(band.gain),
            float(band.q), float(PEQCurvePlotter::sampleRate), PEQCurvePlotter::designName(band.type));
        std::vector<float>& changed = levels[changedBand];
        changed.resize(phis.size());
        PEQCurvePlotter::bandLevels(c, phis, height, changed.data(), [](float x) { return std::log10(x); });
        PEQCurvePlotter::writeCurve(curves[changedBand], changed);
        PEQCurvePlotter::sumResultant(levels, bands, phis.size(), resultant);
        PEQCurvePlotter::writeCurve(curves[bands], resultant);
        benchmark::DoNotOptimize(curves);
    }
}
BENCHMARK(BM_RecomputeBand_StdLog10Baseline)->Unit(benchmark::kMicrosecond);

// The levels of one band at every column into a plain array, without the curve maps.
template <typename Log10> void bandLevels(benchmark::State& state, Log10 log10)
{
    PEQCurvePlotter plotter(nullptr, 10);
    setUp(plotter);
    const std::vector<double> phis = PEQCurvePlotter::columnPhis(width);
    const Vorp::PlotterBand& band = plotter.band(changedBand);
    const Vorp::BiquadCoefficients c = PEQCurvePlotter::designBiquad(float(band.freq), float(band.gain), float(band.q),
        float(PEQCurvePlotter::sampleRate), PEQCurvePlotter::designName(band.type));
    std::vector<float> levels(phis.size());
    for (auto _ : state) {
        PEQCurvePlotter::bandLevels(c, phis, height, levels.data(), log10);
        benchmark::DoNotOptimize(levels.data());
        benchmark::ClobberMemory();
    }
}

void BM_BandLevels_FastLog10(benchmark::State& state)
{
    bandLevels(state, [](float x) { return PEQCurvePlotter::fastLog10(x); });
}
BENCHMARK(BM_BandLevels_FastLog10)->Unit(benchmark::kMicrosecond);

void BM_BandLevels_StdLog10(benchmark::State& state)
{
    bandLevels(state, [](float x) { return std::log10(x); });
}
BENCHMARK(BM_BandLevels_StdLog10)->Unit(benchmark::kMicrosecond);

void BM_Resultant_QMapCurves(benchmark::State& state)
{
    PEQCurvePlotter plotter(nullptr, 10);
    setUp(plotter);
    const QList<PEQCurvePlotter::Curve> curves = plotter.curves();
    for (auto _ : state) {
        PEQCurvePlotter::Curve resultant = PEQCurvePlotter::resultantOf(curves, bands, width);
        benchmark::DoNotOptimize(resultant);
    }
}
BENCHMARK(BM_Resultant_QMapCurves)->Unit(benchmark::kMicrosecond);

// The plotter's resultant: summed from its per-column levels and written
// into the resultant's map in place.
void BM_Resultant_PlotterLevels(benchmark::State& state)
{
    PEQCurvePlotter plotter(nullptr, 10);
    setUp(plotter);
    QList<PEQCurvePlotter::Curve> curves = plotter.curves();
    std::vector<std::vector<float>> levels = levelsOf(curves);
    std::vector<float> resultant;
    for (auto _ : state) {
        PEQCurvePlotter::sumResultant(levels, bands, std::size_t(width), resultant);
        PEQCurvePlotter::writeCurve(curves[bands], resultant);
        benchmark::DoNotOptimize(curves);
    }
}
BENCHMARK(BM_Resultant_PlotterLevels)->Unit(benchmark::kMicrosecond);

void BM_Resultant_QMapKeyLookups(benchmark::State& state)
{
    PEQCurvePlotter plotter(nullptr, 10);
    setUp(plotter);
    const QList<PEQCurvePlotter::Curve> curves = plotter.curves();
    for (auto _ : state) {
        PEQCurvePlotter::Curve resultant;
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int b = 0; b < bands; ++b) {
                const auto atOrAbove = curves[b].lowerBound(float(x));
                const auto above = curves[b].upperBound(float(x));
                if (atOrAbove != curves[b].cend() && above != curves[b].cend())
                    sum += (atOrAbove.value() + above.value()) / 2;
            }
            resultant.insert(float(x), sum);
        }
        resultant[float(width - 1)] = 0;
        benchmark::DoNotOptimize(resultant);
    }
}
BENCHMARK(BM_Resultant_QMapKeyLookups)->Unit(benchmark::kMicrosecond);

void BM_Resultant_VectorBaseline(benchmark::State& state)
{
    PEQCurvePlotter plotter(nullptr, 10);
    setUp(plotter);
    std::vector<std::vector<float>> curves;
    for (int b = 0; b < bands; ++b) {
        const auto& curve = plotter.curves().at(b);
        curves.emplace_back(curve.cbegin(), curve.cend());
    }
    const std::size_t columns = std::size_t(width);
    for (auto _ : state) {
        std::vector<float> resultant(columns);
        for (const std::vector<float>& curve : curves) {
            for (std::size_t x = 0; x + 1 < columns; ++x)
                resultant[x] += (curve[x] + curve[x + 1]) / 2;
        }
        resultant[columns - 1] = 0;
        benchmark::DoNotOptimize(resultant);
    }
}
BENCHMARK(BM_Resultant_VectorBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
