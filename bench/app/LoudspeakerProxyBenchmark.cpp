// The loudspeaker proxies' two hot paths. A user's value: setValue through
// the control law to a "Set" into a facade that does nothing, against the
// same "Set" of the text already made. Meters arriving from the device: 10,000 state
// variable sets on sixteen bound loudspeakers through the observers to the
// proxies' valueChanged, against the same sets with nothing attached. A
// meters tick of 64 connected loudspeakers: each one's eight meter values
// applied to its device and through the observers to its loudspeaker model,
// by the addresses resolved when the node was bound, against resolving every
// value's path from text.
#include "EveryNodeConnected.h"
#include "NullCommandResponse.h"
#include "app/loudspeakerlink/LoadedLoudspeakers.h"

#include "loudspeakerlink/DeviceSV.h"
#include "loudspeakerlink/MarshalItem.h"
#include "loudspeakerlink/NodeStateApplier.h"
#include "loudspeakerlink/SVLookup.h"
#include "loudspeakerlink/Vexlink3ConsoleExtension.h"
#include "loudspeakers/SpeakerListModel.h"

#include "scripting/Console.h"
#include "scripting/ConsolePath.h"
#include "scripting/ConsolePathElement.h"
#include "values/TQ2Exception.h"
#include "wire/Messages.h"

#include <cstdio>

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

constexpr int meteredCount = 64;
const std::array<const char*, 8> meterOrder { "XLR_In1", "XLR_In1_Clip", "XLR_In2", "XLR_In2_Clip", "RCA_In",
    "RCA_In_Clip", "Amp_Out", "Amp_Out_Clip" };

// 64 KWD312 connected, found and shown as loudspeaker models.
struct MeteredLoudspeakers : LoadedLoudspeakers
{
    MeteredLoudspeakers()
    {
        extension.CreateOwnDevice(1, 60001, "host");
        applier.setLibrary(&library);
        applier.setDirectory(speakers.speakerDirectory());
        for (int n = 1; n <= meteredCount; ++n) {
            char guidText[40];
            std::snprintf(guidText, sizeof guidText, "5e1f0000-0000-4000-8000-%012d", n);
            Vexlink3::MarshalItem item;
            item.kind = Vexlink3::MarshalItem::Kind::NodeConnected;
            Vexlink3::ConnectionGuid::Parse(guidText, item.guid);
            item.connection = Vexlink3::ConnectionHandle::Next();
            Vexlink3::Disco disco;
            Vexlink3::Message& message = disco;
            message.SetValue("Guid", guidText);
            message.SetValue("Classname", "VKTKWD312");
            message.SetValue("IP", "10.77.0.2");
            item.disco = std::make_unique<Vexlink3::Disco>(disco);
            connections.push_back(item.connection);
            applier.apply(item);
        }
    }
    ~MeteredLoudspeakers() { applier.closeAll(); }

    // Every meter moves on every tick: one tick at one level, the next at another.
    std::vector<std::string> values(std::size_t tick) const
    {
        std::vector<std::string> values;
        for (std::size_t i = 0; i < meterOrder.size(); ++i)
            values.push_back(i % 2 == 1 ? std::string(tick % 2 == 0 ? "0" : "1") : tick % 2 == 0 ? "-30" : "-12");
        return values;
    }

    Vexlink3::Vexlink3ConsoleExtension extension;
    EveryNodeConnected library;
    std::uint32_t deviceCounter = 1;
    Vexlink3::NodeStateApplier applier { extension, [this] { return ++deviceCounter; } };
    std::vector<Vexlink3::ConnectionHandle> connections;
};

void BM_MeterTickByAddress(benchmark::State& state)
{
    MeteredLoudspeakers loudspeakers;
    if (loudspeakers.speakers.foundSpeakers()->count() != meteredCount) {
        state.SkipWithError("the loudspeakers were not found");
        return;
    }
    std::size_t tick = 0;
    for (auto _ : state) {
        const std::vector<std::string> values = loudspeakers.values(tick++);
        for (const Vexlink3::ConnectionHandle connection : loudspeakers.connections)
            loudspeakers.applier.ApplyMeters(values, connection);
    }
}
BENCHMARK(BM_MeterTickByAddress)->Unit(benchmark::kMillisecond);

// What a tick did before: every value's path resolved from its text.
void BM_MeterTickByPath(benchmark::State& state)
{
    MeteredLoudspeakers loudspeakers;
    std::vector<TQ2::Console*> consoles;
    for (const Vexlink3::ConnectionHandle connection : loudspeakers.connections)
        consoles.push_back(loudspeakers.extension.FindByConnection(connection)->console);
    std::size_t tick = 0;
    for (auto _ : state) {
        const std::vector<std::string> values = loudspeakers.values(tick++);
        for (TQ2::Console* console : consoles)
            for (std::size_t i = 0; i < meterOrder.size(); ++i) {
                try {
                    TQ2::ConsolePath path;
                    console->resolvePath("\\\\Node\\Output Meters\\SV\\" + std::string(meterOrder[i]), path);
                    if (TQ2::ConsolePathElement* last = path.top())
                        last->set(TQ2::VexString(values[i]));
                } catch (const TQ2::TQ2Exception&) { }
            }
    }
}
BENCHMARK(BM_MeterTickByPath)->Unit(benchmark::kMillisecond);

} // namespace
