// A line just under the line limit arriving in 1460-byte TCP segments through
// a real runtime and the framing, against appending the same segments and
// framing once: the pending bytes must not be copied or rescanned per offer.
#include "transport/VexlinkLibraryImpl.h"
#include "wire/FramingError.h"
#include "wire/StringProtocol.h"

#include <benchmark/benchmark.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include <netinet/in.h>
#include <netinet/tcp.h>

#include <condition_variable>
#include <mutex>

using namespace Vexlink3;

namespace {

constexpr std::size_t SegmentSize = 1460;
constexpr std::uint16_t Port = 3804;

// The prefix has 15 characters and the newline is one more, so the whole line is 24 characters
// shorter than MaxLineLength. A longer prefix has to stay within that margin.
const std::string& LongLine()
{
    static const std::string line = "Set^/Node/Blob^" + std::string(MaxLineLength - 40, 'a') + "\n";
    return line;
}

// Counts the lines framed from the runtime's packets.
class CountingProtocol : public StringProtocol, public ISignalObserver<Packet>
{
public:
    // Passes the runtime's packet to the inherited framing, which reports each complete line
    // through HandleLine.
    void OnSignal(Packet& packet) override { Receive(packet); }
    void HandleLine(ConnectionHandle, bool, const std::string& line) override
    {
        // The count is shared with the benchmark thread blocked in WaitForLines, so it changes
        // under the lock before the wake-up.
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_lines;
        m_length = line.size();
        m_changed.notify_all();
    }
    void HandleBinary(ConnectionHandle, std::string_view) override { }

    // Takes a running total, not a number of further lines. A line that arrived before the call is
    // already in the count, so the wait cannot miss it.
    void WaitForLines(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_lines >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_lines = 0;
    std::size_t m_length = 0;
};

void LongLineThroughTheRuntime(benchmark::State& state)
{
    RuntimeOptions options;
    options.consolePort = 0;
    VexlinkLibraryImpl runtime(options);
    CountingProtocol protocol;
    // Connected before Start, so that no packet can arrive unobserved.
    runtime.GetPacketSignal().Connect(&protocol);
    if (!runtime.Start(NetworkInfo(0x7F000001u, Port), TransportTcp)) {
        state.SkipWithError("runtime did not start");
        return;
    }
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket peer(io);
    peer.open(boost::asio::ip::tcp::v4());
    const int segment = SegmentSize;
    // Has to come between open and connect, because the segment size is agreed during the TCP
    // handshake. Loopback would otherwise carry much larger segments, and far fewer pieces would
    // reach the framing.
    setsockopt(peer.native_handle(), IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
    // Sends the short last segment at once instead of holding it until earlier data is
    // acknowledged.
    peer.set_option(boost::asio::ip::tcp::no_delay(true));
    peer.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), Port));
    const std::string& line = LongLine();
    std::size_t lines = 0;
    for (auto _ : state) {
        // The peer's stack cuts the line into segments of its maximum size.
        boost::asio::write(peer, boost::asio::buffer(line));
        // Waiting for each line before writing the next keeps one line in transit, so an iteration
        // measures exactly one delivery.
        protocol.WaitForLines(++lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
    peer.close();
    // protocol is declared after runtime and is therefore destroyed first, so the runtime is
    // stopped while its observer still exists.
    runtime.Stop();
}
BENCHMARK(LongLineThroughTheRuntime)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Does without the lock and count of CountingProtocol, which leaves the baseline with little more
// than the framing itself.
class NullProtocol : public StringProtocol
{
public:
    void HandleLine(ConnectionHandle, bool, const std::string& line) override { benchmark::DoNotOptimize(line.data()); }
    void HandleBinary(ConnectionHandle, std::string_view) override { }
};

void BaselineAppendAndFrameOnce(benchmark::State& state)
{
    const std::string& line = LongLine();
    NullProtocol protocol;
    for (auto _ : state) {
        std::string pending;
        // append stops at the end of the line, so the last piece may be shorter than a segment.
        for (std::size_t at = 0; at < line.size(); at += SegmentSize)
            pending.append(line, at, SegmentSize);
        Packet packet;
        packet.bytes = pending;
        // A single call sees the whole line, whereas the runtime benchmark offers it while it is
        // still growing.
        protocol.Receive(packet);
        benchmark::DoNotOptimize(packet.consumed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BaselineAppendAndFrameOnce)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
