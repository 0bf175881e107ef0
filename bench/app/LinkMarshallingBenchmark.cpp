// The link's two hand-overs. A loudspeaker's Sync document of about a
// hundred values: flattened into pairs, against a bare JsonCpp parse of the
// same bytes; flattened, resolved and applied to the mirrored device, against
// the same parse. 100,000 value items posted on one thread and taken on
// another through the marshal queue, against a mutex-guarded deque of as many
// heap-allocated items.
#include "DescribedLoudspeaker.h"
#include "EveryNodeConnected.h"
#include "app/loudspeakerlink/LoadedLoudspeakers.h"
#include "app/loudspeakerlink/RecordingDirectory.h"

#include "loudspeakerlink/FlattenSync.h"
#include "loudspeakerlink/MarshalQueue.h"
#include "loudspeakerlink/NodeStateApplier.h"
#include "loudspeakerlink/Vexlink3ConsoleExtension.h"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using QuillonAppTest::LoadedLoudspeakers;

// A KWD312's Sync document, every value of its design as text.
std::string syncDocument(TQ2::Device& device)
{
    Json::Value root(Json::objectValue);
    for (const SimSpeaker::ModelledFolder& folder : SimSpeaker::TreeOf(device))
        for (const auto& [name, value] : folder.parameters)
            root["Node"][folder.name][name] = value;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, root);
}

void BM_JsonCppParseOfSync(benchmark::State& state)
{
    LoadedLoudspeakers loudspeakers;
    const std::string json = syncDocument(*loudspeakers.createDevice("KWD312"));
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    for (auto _ : state) {
        Json::Value root;
        std::string errors;
        benchmark::DoNotOptimize(reader->parse(json.data(), json.data() + json.size(), &root, &errors));
    }
    state.counters["bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_JsonCppParseOfSync);

void BM_FlattenSync(benchmark::State& state)
{
    LoadedLoudspeakers loudspeakers;
    const std::string json = syncDocument(*loudspeakers.createDevice("KWD312"));
    std::size_t leaves = 0;
    for (auto _ : state) {
        const auto pairs = Vexlink3::FlattenSync(json);
        leaves = pairs.size();
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["leaves"] = static_cast<double>(leaves);
}
BENCHMARK(BM_FlattenSync);

// Flattened, resolved and applied to a connected loudspeaker's device.
void BM_ApplySync(benchmark::State& state)
{
    LoadedLoudspeakers loudspeakers;
    const std::string json = syncDocument(*loudspeakers.createDevice("KWD312"));
    Vexlink3::Vexlink3ConsoleExtension extension;
    extension.CreateOwnDevice(1, 60001, "host");
    EveryNodeConnected library;
    QuillonAppTest::RecordingDirectory directory(&loudspeakers.information);
    std::uint32_t counter = 1;
    Vexlink3::NodeStateApplier applier(extension, [&counter] { return ++counter; });
    applier.setLibrary(&library);
    applier.setDirectory(&directory);
    Vexlink3::ConnectionGuid guid;
    Vexlink3::ConnectionGuid::Parse("5e1f0000-0000-4000-8000-000000000312", guid);
    const Vexlink3::ConnectionHandle connection = Vexlink3::ConnectionHandle::Next();
    Vexlink3::MarshalItem connected;
    connected.kind = Vexlink3::MarshalItem::Kind::NodeConnected;
    connected.guid = guid;
    connected.connection = connection;
    connected.disco = std::make_unique<Vexlink3::Disco>();
    static_cast<Vexlink3::Message&>(*connected.disco).SetValue("Classname", "VKTKWD312");
    applier.apply(connected);
    for (auto _ : state)
        applier.ApplySync(json, connection);
    applier.closeAll();
}
BENCHMARK(BM_ApplySync);

constexpr int handOverItems = 100000;

Vexlink3::MarshalItem valueItem(int i)
{
    Vexlink3::MarshalItem item;
    item.kind = Vexlink3::MarshalItem::Kind::Value;
    item.path = "\\\\Node\\Output Gain\\SV\\Channel_1_Gain";
    item.text = std::to_string(i % 20);
    return item;
}

void BM_MarshalQueueHandOver(benchmark::State& state)
{
    for (auto _ : state) {
        // Room for every item: this measures the hand-over, not the bound
        // that drops a flooding node's events (a dropped item would leave
        // the loop below waiting for ever).
        Vexlink3::MarshalQueue queue({}, handOverItems);
        queue.open();
        std::thread producer([&queue] {
            for (int i = 0; i < handOverItems; ++i)
                queue.post(valueItem(i));
        });
        Vexlink3::MarshalItem item;
        for (int taken = 0; taken < handOverItems;) {
            if (queue.take(item)) {
                benchmark::DoNotOptimize(item.text.data());
                ++taken;
            }
        }
        producer.join();
    }
    state.SetItemsProcessed(state.iterations() * handOverItems);
}
BENCHMARK(BM_MarshalQueueHandOver)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MutexDequeOfHeapItemsHandOver(benchmark::State& state)
{
    for (auto _ : state) {
        std::mutex mutex;
        std::deque<std::unique_ptr<Vexlink3::MarshalItem>> queue;
        std::thread producer([&] {
            for (int i = 0; i < handOverItems; ++i) {
                auto item = std::make_unique<Vexlink3::MarshalItem>(valueItem(i));
                std::lock_guard<std::mutex> lock(mutex);
                queue.push_back(std::move(item));
            }
        });
        for (int taken = 0; taken < handOverItems;) {
            std::unique_ptr<Vexlink3::MarshalItem> item;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (!queue.empty()) {
                    item = std::move(queue.front());
                    queue.pop_front();
                }
            }
            if (item) {
                benchmark::DoNotOptimize(item->text.data());
                ++taken;
            }
        }
        producer.join();
    }
    state.SetItemsProcessed(state.iterations() * handOverItems);
}
BENCHMARK(BM_MutexDequeOfHeapItemsHandOver)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
