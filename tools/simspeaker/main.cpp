// Runs a simulated loudspeaker until interrupted, for the application to
// find on the network. Usage:
//   vexlink3-simspeaker [--address A.B.C.D] [--mask A.B.C.D] [--port N]
// Start it inside the network sandbox (scripts/netns-run), never on a real LAN.
#include "SimulatedLoudspeaker.h"

#include "wire/Conversions.h"

#include <csignal>
#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    std::string address = "127.0.0.1", mask = "255.0.0.0";
    unsigned long port = 3804;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--address") == 0)
            address = argv[i + 1];
        else if (std::strcmp(argv[i], "--mask") == 0)
            mask = argv[i + 1];
        else if (std::strcmp(argv[i], "--port") == 0)
            port = std::strtoul(argv[i + 1], nullptr, 10);
        else {
            std::cerr << "unknown option " << argv[i] << "\n";
            return 2;
        }
    }
    if (port == 0 || port > 0xFFFF) {
        std::cerr << "bad port\n";
        return 2;
    }
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // Blocked before any library thread starts, so only sigwait sees them.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    SimSpeaker::SimulatedLoudspeaker speaker;
    if (!speaker.Start(Vexlink3::ParseIPv4(address), static_cast<std::uint16_t>(port), Vexlink3::ParseIPv4(mask))) {
        std::cerr << "could not start on " << address << ":" << port << "\n";
        return 1;
    }
    std::cout << "simulated loudspeaker on " << address << ":" << port << std::endl;
    int received = 0;
    sigwait(&stop, &received);
    speaker.Stop();
    return 0;
}
