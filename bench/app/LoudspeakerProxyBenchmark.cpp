// The loudspeaker proxies' two hot paths. A user's value: setValue through
// the control law to a "Set" into a facade that does nothing, against the
// same "Set" of the text already made. Meters arriving from the device: 10,000 state
// variable sets on sixteen bound loudspeakers through the observers to the
// proxies' valueChanged, against the same sets with nothing attached.
#include "NullCommandResponse.h"
#include "app/loudspeakerlink/LoadedLoudspeakers.h"

#include "loudspeakerlink/DeviceSV.h"
#include "loudspeakerlink/SVLookup.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using QuillonAppTest::LoadedLoudspeakers;

void BM_ProxySetValueIntoNullFacade(benchmark::State& state)
{
    LoadedLoudspeakers loudspeakers;
    NullCommandResponse commands;
    TQ2::Device* device = loudspeakers.createDevice("KWD312");
    loudspeakers.link.commands = &commands;
    loudspeakers.link.connections[device->getDeviceId()] = Vexlink3::ConnectionHandle::Next();
    Vorp::RealDeviceSV gain;
    Vorp::SVLookup lookup;
    lookup.addSV(&gain, "\\\\Node\\Peq\\SV\\B_3_Gain");
    lookup.setDevice(device, false);
    // Online nothing is stored, so every set differs from the device's text.
    for (auto _ : state)
        gain.setValue(0.8);
}
BENCHMARK(BM_ProxySetValueIntoNullFacade);

void BM_PreformattedSendSetIntoNullFacade(benchmark::State& state)
{
    NullCommandResponse commands;
    Vexlink3::IVexlinkCommandResponse* facade = &commands;
    const Vexlink3::ConnectionHandle connection = Vexlink3::ConnectionHandle::Next();
    const std::string path = "Node/Peq/B_3_Gain";
    const std::string value = "12dB";
    for (auto _ : state)
        facade->SendSet(connection, path, value, nullptr);
}
BENCHMARK(BM_PreformattedSendSetIntoNullFacade);

constexpr int speakerCount = 16;
const std::array<const char*, 8> meters { "XLR_In1", "XLR_In2", "RCA_In", "Amp_Out", "XLR_In1_Clip", "XLR_In2_Clip",
    "RCA_In_Clip", "Amp_Out_Clip" };

// 10,000 meter values over sixteen loudspeakers; with observers each reaches
// its proxy, whose text changes every time.
void meterSets(benchmark::State& state, bool observed)
{
    LoadedLoudspeakers loudspeakers;
    std::vector<TQ2::SVBase*> variables;
    std::vector<std::unique_ptr<Vorp::SVLookup>> lookups;
    std::vector<std::unique_ptr<Vorp::RealDeviceSV>> proxies;
    std::size_t notified = 0;
    for (int speaker = 0; speaker < speakerCount; ++speaker) {
        TQ2::Device* device = loudspeakers.createDevice("KWD312");
        lookups.push_back(std::make_unique<Vorp::SVLookup>());
        for (const char* meter : meters) {
            variables.push_back(&LoadedLoudspeakers::sv(device, "Output Meters", meter));
            proxies.push_back(std::make_unique<Vorp::RealDeviceSV>());
            QObject::connect(proxies.back().get(), &Vorp::DeviceSV::valueChanged, [&notified] { ++notified; });
            lookups.back()->addSV(proxies.back().get(), ("\\\\Node\\Output Meters\\SV\\" + std::string(meter)).c_str());
        }
        if (observed)
            lookups.back()->setDevice(device, false);
    }
    std::size_t round = 0;
    for (auto _ : state) {
        // Every set changes its variable: one pass over all of them at 0.25,
        // the next at 0.75.
        for (std::size_t set = 0; set < 10000; ++set, ++round)
            variables[round % variables.size()]->setPosition(
                (round / variables.size()) % 2 == 0 ? 0.25 : 0.75, TQ2::internalRequester, true);
    }
    state.counters["notified"] = static_cast<double>(notified);
}

void BM_MeterSetsThroughObservers(benchmark::State& state)
{
    meterSets(state, true);
}
BENCHMARK(BM_MeterSetsThroughObservers)->Unit(benchmark::kMillisecond);

void BM_MeterSetsWithoutObservers(benchmark::State& state)
{
    meterSets(state, false);
}
BENCHMARK(BM_MeterSetsWithoutObservers)->Unit(benchmark::kMillisecond);

} // namespace
