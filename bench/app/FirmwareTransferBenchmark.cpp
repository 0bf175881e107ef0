// A 1 MiB firmware image to loopback receivers: one update job, and five at
// once, against a raw blocking client playing the same 256-byte block and
// 2-byte answer exchange on its own socket.
#include "core/ProtocolLibrary.h"

#include "loudspeakerlink/firmware/FirmwareUpdateCollection.h"

#include "app/loudspeakerlink/firmware/FirmwareReceiver.h"
#include "app/loudspeakerlink/firmware/RecordingFirmwareSink.h"

#include "wire/Conversions.h"

#include <benchmark/benchmark.h>

#include <map>
#include <sstream>

namespace {

constexpr std::size_t ImageBytes = 1024 * 1024;

// Each device gets its own loopback address, device 1 ending in 11 and device 5 in 15, which lets
// all receivers share one port number.
std::string AddressOf(std::uint32_t device)
{
    return "127.0.0." + std::to_string(10 + device);
}

class NodeTable : public Vexlink3::IFirmwareNodeTable
{
public:
    // Any number is found, so the lookup cannot be what fails a transfer; the table holds no
    // state.
    std::optional<Vexlink3::FirmwareNode> FindFirmwareNode(std::uint32_t deviceNumber) const override
    {
        Vexlink3::FirmwareNode node;
        node.deviceNumber = deviceNumber;
        node.ip = AddressOf(deviceNumber);
        node.connectedAddress = Vexlink3::ParseIPv4(node.ip);
        return node;
    }
};

void TransferTo(benchmark::State& state, std::uint32_t loudspeakers)
{
    // The first receiver is given port 0 and reports the port it got; the later ones are given
    // that same number, because the options below carry a single port for all devices.
    std::uint16_t port = 0;
    std::map<std::uint32_t, std::unique_ptr<QuillonAppTest::FirmwareReceiver>> receivers;
    for (std::uint32_t device = 1; device <= loudspeakers; ++device) {
        receivers[device] = std::make_unique<QuillonAppTest::FirmwareReceiver>(AddressOf(device), port);
        port = receivers[device]->Port();
        receivers[device]->AllowAll();
    }
    NodeTable table;
    const std::string image(ImageBytes, 'f');
    for (auto _ : state) {
        // Only the transfers are timed: the runtime's start and stop are not.
        state.PauseTiming();
        // A new sink for each iteration keeps earlier completions out of the count. It is declared
        // before the collection that points to it, so it outlives it.
        QuillonAppTest::RecordingFirmwareSink sink;
        Vexlink3::FirmwareUpdateOptions options;
        options.port = port;
        options.runtime.consolePort = 0;
        auto collection = std::make_unique<Vexlink3::FirmwareUpdateCollection>(table, &sink, options);
        for (std::uint32_t device = 1; device <= loudspeakers; ++device)
            collection->AddUpdate(device, std::make_unique<std::istringstream>(image));
        state.ResumeTiming();
        collection->StartAll();
        // Waits for one completion more than there are loudspeakers, six for five jobs; the check
        // below expects 1.0 from every one.
        const bool ended = sink.WaitForCompletions(loudspeakers + 1);
        state.PauseTiming();
        if (!ended)
            state.SkipWithError("the transfers did not end");
        for (const auto& report : sink.Completions()) {
            if (report.value != 1.0)
                state.SkipWithError("a transfer failed");
        }
        // Destroyed while the clock is stopped, so tearing down the jobs is not counted.
        collection.reset();
        state.ResumeTiming();
        // SkipWithError does not leave a range-based loop by itself.
        if (!ended)
            break;
    }
    // Counts the bytes to all loudspeakers: five jobs make 5 MiB an iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * loudspeakers * ImageBytes);
}

void BM_FirmwareTransfer_OneJob(benchmark::State& state)
{
    TransferTo(state, 1);
}
// Wall time is used because the calling thread mostly waits, and its CPU time would miss the
// transfer.
BENCHMARK(BM_FirmwareTransfer_OneJob)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirmwareTransfer_FiveJobs(benchmark::State& state)
{
    TransferTo(state, 5);
}
BENCHMARK(BM_FirmwareTransfer_FiveJobs)->Unit(benchmark::kMillisecond)->UseRealTime();

// Repeats until everything is handed over, since send may take only part. MSG_NOSIGNAL turns a
// closed peer into a false result instead of a SIGPIPE that would end the process.
bool SendAll(int socket, const char* data, std::size_t length)
{
    while (length > 0) {
        const ssize_t n = ::send(socket, data, length, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

void BM_FirmwareTransfer_RawPingPongBaseline(benchmark::State& state)
{
    QuillonAppTest::FirmwareReceiver receiver(AddressOf(1), 0);
    receiver.AllowAll();
    const std::string image(ImageBytes, 'f');
    for (auto _ : state) {
        const int client = ::socket(AF_INET, SOCK_STREAM, 0);
        // Turns on TCP_NODELAY; otherwise the first block could be held back until the four-byte
        // header was acknowledged.
        const int on = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in remote {};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(receiver.Port());
        ::inet_pton(AF_INET, AddressOf(1).c_str(), &remote.sin_addr);
        if (::connect(client, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
            state.SkipWithError("no connection");
            break;
        }
        const std::uint32_t size = ImageBytes;
        // The image size goes first, lowest byte leading: 1 MiB is sent as 0, 0, 16, 0.
        const char header[4] = { char(size), char(size >> 8), char(size >> 16), char(size >> 24) };
        bool ok = SendAll(client, header, 4);
        // 1 MiB makes 4096 blocks, each sent only after the answer to the one before has arrived.
        for (std::size_t sent = 0; ok && sent < image.size(); sent += 256) {
            ok = SendAll(client, image.data() + sent, std::min<std::size_t>(256, image.size() - sent));
            char answer[2];
            std::size_t got = 0;
            // The two bytes may arrive separately, so reading goes on until both are there; a
            // closed connection or an error clears ok and ends both loops.
            while (ok && got < 2) {
                const ssize_t n = ::recv(client, answer + got, 2 - got, 0);
                ok = n > 0;
                got += ok ? static_cast<std::size_t>(n) : 0;
            }
        }
        ::close(client);
        if (!ok) {
            state.SkipWithError("the exchange broke off");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * ImageBytes);
}
BENCHMARK(BM_FirmwareTransfer_RawPingPongBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
