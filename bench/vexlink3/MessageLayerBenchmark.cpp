// JSON framing and JSON-RPC conversion against a raw JsonCpp parse of the
// same bytes, and a fader drag through the command queue against a plain
// deque push of the same lines.
#include "jsonmode/BlockReceivers.h"
#include "jsonmode/JSONProtocol.h"
#include "jsonmode/JSONRPCConverter.h"
#include "queue/CommandQueue.h"

#include "RecordingRuntime.h"

#include <benchmark/benchmark.h>

#include <json/reader.h>

#include <deque>

using namespace Vexlink3;

namespace {

// Built on the first call and shared afterwards, so both JSON benchmarks read the same bytes and,
// by fetching them before their loops, leave the building untimed.
const std::string& RequestArray()
{
    static const std::string text = [] {
        std::string document = "[";
        // The size is tested before each element, so the text ends less than one element past 1
        // MiB. Element 61, for example, sets Channel_5_Gain to "-1" with id 61.
        for (int i = 0; document.size() < 1024 * 1024; ++i) {
            if (i > 0)
                document += ",";
            document += R"({"jsonrpc":"2.0","method":"Set","params":["/Node/Output Gain/Channel_)"
                + std::to_string(i % 8) + R"(_Gain",")" + std::to_string(-(i % 60)) + R"("],"id":)" + std::to_string(i)
                + "}";
        }
        return document + "]";
    }();
    return text;
}

// The far end of the conversion: a line handed to it is counted and dropped, so no command
// handling enters the timing.
class CountingProtocol : public IProtocol
{
public:
    void Receive(Packet&) override { }
    void HandleLine(ConnectionHandle, bool, const std::string& line) override
    {
        ++lines;
        benchmark::DoNotOptimize(line.data());
    }
    void HandleBinary(ConnectionHandle, std::string_view) override { }
    std::size_t lines = 0;
};

void JsonFramingAndConversion(benchmark::State& state)
{
    const std::string& bytes = RequestArray();
    const std::size_t packetSize = 64 * 1024;
    CountingProtocol protocol;
    for (auto _ : state) {
        // Framed as the packets arrive, then converted object by object.
        JSONProtocol framing;
        // substr shortens the last piece to what is left. The array is slightly over 1 MiB, which
        // makes 16 full packets of 64 KiB and a short seventeenth.
        for (std::size_t at = 0; at < bytes.size() && !framing.IsComplete(); at += packetSize)
            framing.Receive(std::string_view(bytes).substr(at, packetSize));
        const std::string document = framing.TakeDocument();
        TextBlockReceiver receiver(ConnectionHandle(), document.size());
        JSONRPCConverter(protocol, nullptr, true).HandleJSON(ConnectionHandle(), document, receiver);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(JsonFramingAndConversion)->Unit(benchmark::kMillisecond);

void BaselineRawJsonCppParse(benchmark::State& state)
{
    const std::string& bytes = RequestArray();
    for (auto _ : state) {
        // A new reader and root on each pass put the building and freeing of the whole tree into
        // the timing. The false passed to parse leaves comments uncollected.
        Json::Reader reader(Json::Features::strictMode());
        Json::Value root;
        reader.parse(bytes, root, false);
        benchmark::DoNotOptimize(root.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BaselineRawJsonCppParse)->Unit(benchmark::kMillisecond);

// The lines share one path, and their values climb from -100 to 99 and start over every 200 lines,
// as a fader swept repeatedly would send them.
std::vector<std::string> FaderLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < 10000; ++i)
        lines.push_back("Set^/Node/Output Gain/Channel_1_Gain^" + std::to_string(i % 200 - 100) + "\n");
    return lines;
}

void FaderDragThroughTheQueue(benchmark::State& state)
{
    const std::vector<std::string> lines = FaderLines();
    RecordingRuntime library;
    library.keep = false;
    CommandQueue queue(library);
    std::size_t largest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Clears what the previous pass left behind; without it the held lines would add up across
        // iterations. The runtime delivers no replies, so the request sent next stays unanswered
        // and the lines after it have to wait.
        queue.RemoveConnection(library.stream);
        queue.SendOrQueue(library.stream, "Get^/Node/Name\n"); // in flight
        // Fifty different paths fill the queue first, so the Sets have to cope with other waiting
        // requests.
        for (int i = 0; i < 50; ++i)
            queue.SendOrQueue(library.stream, "Get^/Node/Meter_" + std::to_string(i) + "\n");
        state.ResumeTiming();
        for (const std::string& line : lines)
            queue.SendOrQueue(library.stream, line);
        state.PauseTiming();
        // Taken with the clock stopped, as inspecting the queue is not part of the drag.
        largest = std::max(largest, CommandQueue::GetHeldRequests(library.stream).size());
        state.ResumeTiming();
    }
    state.counters["held"] = static_cast<double>(largest);
    // Fifty Gets and a single Set make 51, so the limit checks that later Sets of the path replace
    // the waiting one; kept separately they would come to 10050.
    if (largest > 51)
        state.SkipWithError("the held queue grew past 51 lines");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(FaderDragThroughTheQueue)->Unit(benchmark::kMicrosecond);

void BaselineDequePush(benchmark::State& state)
{
    const std::vector<std::string> lines = FaderLines();
    for (auto _ : state) {
        // Made anew for each pass, so its growth, the string copies and its destruction are all
        // timed.
        std::deque<std::string> queue;
        for (const std::string& line : lines)
            queue.push_back(line);
        benchmark::DoNotOptimize(queue.size());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BaselineDequePush)->Unit(benchmark::kMicrosecond);

} // namespace
