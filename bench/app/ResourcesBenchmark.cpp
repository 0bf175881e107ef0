#include <QtCore/QFile>

#include <benchmark/benchmark.h>

// The descriptions are read from the embedded resources at every start:
// reading one against reading the same file from disk.
namespace {

void readWhole(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open the description");
            return;
        }
        benchmark::DoNotOptimize(file.readAll());
    }
}

void BM_EmbeddedDescription(benchmark::State& state)
{
    readWhole(state, QStringLiteral(":/Device Xml/ConfigurationFiles/KWD335Config.xml"));
}
BENCHMARK(BM_EmbeddedDescription);

void BM_DescriptionOnDiskBaseline(benchmark::State& state)
{
    readWhole(state, QStringLiteral(QUILLON_RESOURCES_DIR "/Device Xml/ConfigurationFiles/KWD335Config.xml"));
}
BENCHMARK(BM_DescriptionOnDiskBaseline);

} // namespace
