// Publication fan-out: 1,000 changes to 8 subscribers with acknowledgement
// on, into a recording runtime, against writing the same lines with one join
// each.
#include "services/SubscriptionService.h"
#include "wire/MachineParser.h"

#include "RecordingRuntime.h"

#include <benchmark/benchmark.h>

using namespace Vexlink3;

namespace {

constexpr int Changes = 1000;
constexpr int Subscribers = 8;

// Every subscriber acknowledges: contexts with the flag on.
class AckContexts : public IConnectionContextProvider
{
public:
    ConnectionContext GetConnectionContext(ConnectionHandle) override { return ConnectionContext(); }
    std::vector<ConnectionContext> GetConnectionContexts() override { return {}; }
    bool SetCurrentFolder(ConnectionHandle, Folder*) override { return false; }
    bool SetAckEnabled(ConnectionHandle, bool) override { return false; }
    bool IsAckEnabled(ConnectionHandle) override { return true; }
};

void FanOutThroughTheSubscriptionService(benchmark::State& state)
{
    RecordingRuntime runtime;
    runtime.keep = false;
    AckContexts contexts;
    FolderModel model("Root", "", nullptr);
    model.AddFolderPath("Node", "", nullptr);
    Folder& node = *model.FindFolder("Node", nullptr);
    Parameter& gain = node.InsertParameter(Parameter(nullptr, nullptr, "Gain", "0", nullptr, true), nullptr);
    SubscriptionService service(&model, runtime, &contexts, nullptr, nullptr);
    model.SetChangeSink(&service);
    std::vector<ConnectionHandle> peers;
    for (int i = 0; i < Subscribers; ++i) {
        peers.push_back(ConnectionHandle::Next());
        service.GetTable().AddSubscription(peers.back(), &node, "Text");
    }
    std::vector<std::string> values;
    for (int i = 0; i < Changes; ++i)
        values.push_back(std::to_string(i % 100 - 50) + ".5");
    for (auto _ : state) {
        for (int i = 0; i < Changes; ++i) {
            gain.SetValueText(values[static_cast<std::size_t>(i)].c_str(), nullptr, true);
            // Each peer acknowledges before the next change, so every change
            // is written for every subscriber.
            // The acknowledgement is delivered as the dispatcher hands it on:
            // one reply message made for the received line.
            for (ConnectionHandle peer : peers) {
                auto* reply = new Publish();
                Message& message = *reply;
                message.SetValue("Path", "/Node/Gain/");
                message.SetReply();
                MessageSignalData data(peer, true, "@Publish^Modify^/Node/Gain/", reply, nullptr);
                service.OnSignal(data);
            }
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Changes * Subscribers));
    model.SetChangeSink(nullptr);
}
BENCHMARK(FanOutThroughTheSubscriptionService)->Unit(benchmark::kMillisecond);

void BaselineOneJoinPerLine(benchmark::State& state)
{
    std::vector<std::string> values;
    for (int i = 0; i < Changes; ++i)
        values.push_back(std::to_string(i % 100 - 50) + ".5");
    std::vector<std::string> sent;
    for (auto _ : state) {
        sent.clear();
        for (int i = 0; i < Changes; ++i) {
            for (int s = 0; s < Subscribers; ++s)
                sent.push_back("Publish^Modify^/Node/Gain/^" + values[static_cast<std::size_t>(i)] + "^Text\n");
        }
        benchmark::DoNotOptimize(sent.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Changes * Subscribers));
}
BENCHMARK(BaselineOneJoinPerLine)->Unit(benchmark::kMillisecond);

} // namespace
