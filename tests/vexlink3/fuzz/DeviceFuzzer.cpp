// A hostile peer against a running device (the simulated loudspeaker on
// loopback, its io thread and timers live): each input is written, record by
// record, on two connections to the protocol port, one to the console port,
// and as datagrams; then the connections are closed and the device must close
// them too. Records (see FuzzRecords): selector % 4 = 0 and 1 the two
// connections, 2 the console, 3 one datagram.
#include "SimulatedLoudspeaker.h"

#include "FuzzRecords.h"
#include "FuzzSockets.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using QuillonTest::FuzzSocket;

constexpr std::uint16_t Port = 3804;
constexpr std::uint16_t ConsolePort = 23;
const char* const Device = "127.0.0.1";
const char* const Peer = "127.0.0.5";

SimSpeaker::SimulatedLoudspeaker& Speaker()
{
    static std::unique_ptr<SimSpeaker::SimulatedLoudspeaker> speaker = [] {
        QuillonTest::EnterFuzzSandbox();
        auto started = std::make_unique<SimSpeaker::SimulatedLoudspeaker>();
        Vexlink3::CVexlink3DLL::Options options;
        options.runtime.consolePort = ConsolePort;
        if (!started->Start(0x7F000001u, Port, 0xFF000000u, options)) {
            std::fprintf(stderr, "the simulated loudspeaker did not start\n");
            std::abort();
        }
        return started;
    }();
    return *speaker;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Speaker();
    static FuzzSocket udp = FuzzSocket::Udp(Peer, 0);
    FuzzSocket streams[3];
    QuillonTest::FuzzRecords records(data, size);
    std::uint8_t selector = 0;
    std::string bytes;
    while (records.Next(selector, bytes)) {
        const int way = selector % 4;
        if (way == 3) {
            udp.SendTo(bytes, Device, Port);
            continue;
        }
        FuzzSocket& stream = streams[way];
        if (!stream.IsOpen())
            stream = FuzzSocket::Tcp(Peer, Device, way == 2 ? ConsolePort : Port);
        stream.Write(bytes);
    }
    udp.Drain();
    for (FuzzSocket& stream : streams) {
        if (!stream.FinishAndWaitForClose(30000)) {
            std::fprintf(stderr, "the device kept a closed connection open for 30 s\n");
            std::abort();
        }
    }
    return 0;
}
