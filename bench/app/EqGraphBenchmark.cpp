// The equaliser graph's repaint. The maths: eight bands prepared and 1001
// columns evaluated with the composite summed, against the same analog
// magnitudes in a plain double loop with std::log10. The drawing:
// updatePaintNode of a 1000-pixel graph with eight visible bands, against
// copying the same vertex arrays with memcpy; and the same repaint while one
// band is dragged.
#include "app/loudspeakerlink/LoadedLoudspeakers.h"
#include "app/support/SceneContext.h"

#include "equaliser/EqModel.h"
#include "equaliser/PEQGraph.h"
#include "loudspeakerlink/SVLookup.h"

#include <QtQml/QQmlEngine>
#include <QtQuick/QSGGeometryNode>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

namespace {

using QuillonAppTest::LoadedLoudspeakers;

// The loops run from 0 to this value inclusive, so 1001 points are evaluated and each composite
// buffer holds columns + 1.
constexpr int columns = 1000;

// A loudspeaker's eight bands bound offline: peaks, cuts and both shelves.
struct EightBands
{
    EightBands()
    {
        model.bindToDevice(&lookup);
        lookup.setDevice(loudspeakers.createDevice("KWD312"), false);
        const double types[] = { 0.1, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.2 };
        for (int i = 0; i < 8; ++i) {
            model.setBandGain(i, i % 2 == 0 ? 0.7 : 0.35);
            // The bands sit at the middles of eight equal steps from 0 to 1: 0.0625, 0.1875 and so
            // on up to 0.9375.
            model.setBandFreq(i, (i + 0.5) / 8);
            model.setBandQ(i, 0.1 + 0.05 * i);
            model.setBandFilterType(i, types[i]);
        }
        model.setIsBypassed(false);
    }

    // The order matters: members are destroyed in reverse, so the model goes before the lookup it
    // was bound to.
    LoadedLoudspeakers loudspeakers;
    Vorp::SVLookup lookup;
    Vorp::EqModel model { 4, nullptr };
};

void BM_EqResponseEightBands(benchmark::State& state)
{
    EightBands bands;
    Vorp::EqModel& model = bands.model;
    std::vector<float> composite(columns + 1);
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i)
            model.prepareBandCoefficients(i);
        for (int c = 0; c <= columns; ++c) {
            // Must run before the sum below, which reads the levels of this column through
            // bandLevel.
            model.evaluateResponse(c, columns);
            float sum = 0;
            for (int i = 0; i < 8; ++i)
                sum += 20 * model.bandLevel(i);
            composite[static_cast<std::size_t>(c)] = sum;
        }
        benchmark::DoNotOptimize(composite.data());
        // With the line above, this makes the compiler treat the stores to composite as observed;
        // otherwise it could drop the computation.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EqResponseEightBands)->Unit(benchmark::kMicrosecond);

void BM_EqResponseDoubleBaseline(benchmark::State& state)
{
    EightBands bands;
    for (int i = 0; i < 8; ++i)
        bands.model.prepareBandCoefficients(i);
    // The coefficients are copied before timing starts, so the loop below times the magnitudes and
    // logarithms but not the preparation.
    std::array<Vorp::BandCoefficients, 8> records;
    for (int i = 0; i < 8; ++i)
        records[static_cast<std::size_t>(i)] = bands.model.bandCoefficients(i);
    std::vector<double> composite(columns + 1);
    for (auto _ : state) {
        for (int c = 0; c <= columns; ++c) {
            // Radians per sample at 48 kHz, spaced logarithmically over three decades: column 0 is
            // 20 Hz, column 500 about 632 Hz and column 1000 is 20 kHz, where omega is about
            // 2.618.
            const double omega = 2 * M_PI * 20 * std::pow(10.0, 3.0 * c / columns) / 48000;
            double sum = 0;
            for (const Vorp::BandCoefficients& r : records) {
                const double w0 = r.w0;
                // Each band is a ratio of two quadratics in s, taken at s = j * omega. Since s
                // squared is then -omega squared, the outer coefficients give the real part and
                // the middle one the imaginary part.
                const double nr = r.c[2] * w0 * w0 - r.c[0] * omega * omega;
                const double ni = r.c[1] * w0 * omega;
                const double dr = r.c[5] * w0 * w0 - r.c[3] * omega * omega;
                const double di = r.c[4] * w0 * omega;
                // Adding decibels equals multiplying the bands' magnitudes: a ratio of 2 adds
                // about 6.02 and a ratio of 1 adds nothing.
                sum += 20 * std::log10(std::sqrt(nr * nr + ni * ni) / std::sqrt(dr * dr + di * di));
            }
            composite[static_cast<std::size_t>(c)] = sum;
        }
        benchmark::DoNotOptimize(composite.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EqResponseDoubleBaseline)->Unit(benchmark::kMicrosecond);

class DrawnGraph : public Vorp::PEQGraph
{
public:
    // The node is never handed to a scene graph that would own it, so it is deleted here; before
    // the first draw it is null.
    ~DrawnGraph() override { delete m_node; }
    QSGNode* draw()
    {
        // The previous node goes back in as the old one, as between frames of a real scene, so the
        // graph can update it instead of building anew.
        m_node = updatePaintNode(m_node, nullptr);
        return m_node;
    }

private:
    QSGNode* m_node = nullptr;
};

// A 1000 × 400 graph showing the eight bands, one column per pixel.
struct ShownBands : EightBands
{
    ShownBands()
    {
        loudspeakers.locator.setEngine(&engine);
        graph.setSize(QSizeF(columns, 400));
        graph.setHorizontalDivisions(columns);
        graph.setEqModel(&model);
        graph.setCurBand(3);
    }
    ~ShownBands() { graph.setEqModel(nullptr); }

    // Must be declared before the context, which is built from it.
    QQmlEngine engine;
    QuillonAppTest::SceneContext context { engine };
    DrawnGraph graph;
};

void BM_EqGraphUpdatePaintNode(benchmark::State& state)
{
    ShownBands shown;
    // Skipping before the loop leaves it no iterations, so a graph with fewer bands is not
    // reported as a result.
    if (shown.graph.numActiveKnobs() != 8)
        state.SkipWithError("the bands are not all shown");
    for (auto _ : state)
        benchmark::DoNotOptimize(shown.graph.draw());
}
BENCHMARK(BM_EqGraphUpdatePaintNode)->Unit(benchmark::kMicrosecond);

// The repaint of a drag: one band's gain moved before each drawing (the move
// itself not timed), so that band and the composite are drawn anew.
void BM_EqGraphUpdatePaintNodeAfterADrag(benchmark::State& state)
{
    ShownBands shown;
    bool up = false;
    for (auto _ : state) {
        state.PauseTiming();
        up = !up;
        // Band 3 starts at 0.35, goes to 0.72 in the first iteration and then alternates between
        // 0.7 and 0.72, so no iteration sets the value it already has.
        shown.model.setBandGain(3, up ? 0.72 : 0.7);
        state.ResumeTiming();
        benchmark::DoNotOptimize(shown.graph.draw());
    }
}
BENCHMARK(BM_EqGraphUpdatePaintNodeAfterADrag)->Unit(benchmark::kMicrosecond);

void BM_EqGraphVertexMemcpyBaseline(benchmark::State& state)
{
    ShownBands shown;
    std::vector<std::vector<char>> sources;
    // One draw supplies the arrays. The cast below relies on every direct child of the root being
    // a geometry node.
    for (QSGNode* child = shown.graph.draw()->firstChild(); child != nullptr; child = child->nextSibling()) {
        const QSGGeometry* geometry = static_cast<QSGGeometryNode*>(child)->geometry();
        const auto* bytes = static_cast<const char*>(geometry->vertexData());
        sources.emplace_back(bytes, bytes + geometry->vertexCount() * geometry->sizeOfVertex());
    }
    // The destinations are allocated at full size up front, so only the copying is timed.
    std::vector<std::vector<char>> copies;
    for (const auto& source : sources)
        copies.emplace_back(source.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < sources.size(); ++i)
            std::memcpy(copies[i].data(), sources[i].data(), sources[i].size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EqGraphVertexMemcpyBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
