// Start-up loading of the twenty device descriptions (six device
// abstractions, eight classes, six designs) from memory into fresh
// registries and one design, against TinyXML parsing the same texts; and a
// loudspeaker configuration instantiated on a fresh node, alone and sixteen
// at once, against writing such a node to a memory stream and reading it
// back into a fresh node.
#include "DescriptionFiles.h"

#include "objects/ClassRegistries.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "values/VexMemoryStream.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

using namespace TQ2;

namespace {

const std::string descriptions = QUILLON_DEVICE_XML_DIR;

const ReaderTest::DescriptionTexts& texts()
{
    static const ReaderTest::DescriptionTexts loaded(descriptions);
    return loaded;
}

void prepareProcess()
{
    static const bool prepared = [] {
        ReaderTest::prepareDescriptionReading();
        return true;
    }();
    (void)prepared;
}

// Everything the application loads at start-up, into fresh registries, the
// given factory and design.
void load(DeviceAbstractionFactory& factory, DeviceDesign& design)
{
    clearProcessingObjectClasses();
    clearVDClasses();
    CPOParser parser;
    ReaderTest::loadDescriptions(texts(), factory, parser, design);
}

void BM_LoadDescriptions(benchmark::State& state)
{
    prepareProcess();
    for (auto _ : state) {
        DeviceAbstractionFactory factory;
        DeviceDesign design;
        load(factory, design);
        benchmark::DoNotOptimize(design.size());
    }
}
BENCHMARK(BM_LoadDescriptions)->Unit(benchmark::kMicrosecond);

// Baseline: TinyXML parsing the same twenty texts.
void BM_TinyXmlParseDescriptions(benchmark::State& state)
{
    for (auto _ : state) {
        for (const auto* group : { &texts().abstractions, &texts().classes, &texts().designs })
            for (const DescriptionFile& file : *group) {
                TiXmlDocument document;
                document.Parse(file.text.c_str());
                benchmark::DoNotOptimize(document.RootElement());
            }
    }
}
BENCHMARK(BM_TinyXmlParseDescriptions)->Unit(benchmark::kMicrosecond);

struct Loaded
{
    Loaded()
    {
        prepareProcess();
        load(factory, design);
        for (DeviceConfig& config : design)
            if (config.getName() == "My VKT KWD312")
                kwd312 = &config;
    }
    DeviceAbstractionFactory factory;
    DeviceDesign design;
    DeviceConfig* kwd312 = nullptr;
};

Loaded& loaded()
{
    static Loaded instance;
    return instance;
}

std::unique_ptr<Device> freshDevice()
{
    auto device = std::make_unique<Device>(1, 1000, 0, "Speaker");
    device->setDAFactory(&loaded().factory);
    return device;
}

void BM_InstantiateKWD312(benchmark::State& state)
{
    Loaded& descriptions = loaded();
    for (auto _ : state) {
        std::unique_ptr<Device> device = freshDevice();
        descriptions.kwd312->instantiate(device->getNode());
        benchmark::DoNotOptimize(device.get());
    }
}
BENCHMARK(BM_InstantiateKWD312)->Unit(benchmark::kMicrosecond);

// Baseline: the same node written to a memory stream and read back into a
// fresh node.
void BM_NodeRecordRoundTripKWD312(benchmark::State& state)
{
    std::unique_ptr<Device> source = freshDevice();
    loaded().kwd312->instantiate(source->getNode());
    for (auto _ : state) {
        VexMemoryStream stream(64 * 1024);
        source->getNode().writeToStream(stream);
        std::unique_ptr<Device> copy = freshDevice();
        copy->getNode().readFromStream(stream);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_NodeRecordRoundTripKWD312)->Unit(benchmark::kMicrosecond);

void BM_InstantiateSixteenSpeakers(benchmark::State& state)
{
    Loaded& descriptions = loaded();
    for (auto _ : state) {
        std::vector<std::unique_ptr<Device>> devices;
        for (int i = 0; i < 16; ++i) {
            devices.push_back(freshDevice());
            descriptions.kwd312->instantiate(devices.back()->getNode());
        }
        benchmark::DoNotOptimize(devices.data());
    }
}
BENCHMARK(BM_InstantiateSixteenSpeakers)->Unit(benchmark::kMillisecond);

} // namespace

// The classes the runs filed stay in the registries until they are released,
// as the framework's stop does it.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReaderTest::releaseDescriptionReading();
    return 0;
}
