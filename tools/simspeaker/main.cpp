// Runs a simulated loudspeaker until interrupted, for the application to
// find on the network. Usage:
//   vexlink3-simspeaker [--address A.B.C.D] [--mask A.B.C.D] [--port N]
// Start it inside the network sandbox (scripts/netns-run), never on a real LAN.
#include "CommandLine.h"
#include "SimulatedLoudspeaker.h"

#include "wire/Conversions.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv)
{
    const SimSpeaker::CommandLine command
        = SimSpeaker::CommandLine::Parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (command.action == SimSpeaker::CommandLine::Action::Help) {
        std::cout << SimSpeaker::CommandLine::Usage();
        return 0;
    }
    if (command.action == SimSpeaker::CommandLine::Action::Refuse) {
        std::cerr << command.error << "\n" << SimSpeaker::CommandLine::Usage();
        return 2;
    }
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // Blocked before any library thread starts, so only sigwait sees them.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    const std::string where = Vexlink3::IPv4ToString(command.address) + ":" + std::to_string(command.port);
    SimSpeaker::SimulatedLoudspeaker speaker;
    if (!speaker.Start(command.address, command.port, command.mask)) {
        std::cerr << "could not start on " << where << "\n";
        return 1;
    }
    std::cout << "simulated loudspeaker on " << where << std::endl;
    int received = 0;
    sigwait(&stop, &received);
    speaker.Stop();
    return 0;
}
