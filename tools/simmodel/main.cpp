// Runs a simulated loudspeaker of one of the embedded models until
// interrupted; several run side by side with identities of their own. Usage:
//   quillon-simmodel [--model VKTKWD312] [--guid G] [--serial S] [--name N]
//                    [--interval MS] [--address A.B.C.D] [--mask A.B.C.D] [--port N]
//                    [--lanbus-xlr1 FILE] [--lanbus-xlr2 FILE] [--lanbus-rca FILE]
//                    [--state FILE]
// A --lanbus-* option cables that input to a simulated mixer's output: FILE is
// where the mixer puts that output's LanBus announcements (quillon-simmixer
// --lanbus-outputs); the loudspeaker reports what it hears there as its
// LanBus source on that input. With --state, a file FILE.request makes it
// write every value it holds to FILE (what a Sync answers, whole) and
// remove the request, so a test reads back what the application left on
// the device.
// Start it inside the network sandbox (scripts/netns-run), never on a real LAN.
#include "CommandLine.h"
#include "DescribedLoudspeaker.h"
#include "LanBusCables.h"

#include "QuillonResources.h"

#include "FrameworkStartStop.h"
#include "laws/TundraControlLaws.h"
#include "laws/VantorControlLaws.h"
#include "laws/vqmControlLaws.h"
#include "wire/Conversions.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>

namespace {

const char* const usage
    = "Usage: quillon-simmodel [--model VKTKWD312] [--guid G] [--serial S] [--name N] [--interval MS]\n"
      "                        [--address A.B.C.D] [--mask A.B.C.D] [--port N]\n"
      "                        [--lanbus-xlr1 FILE] [--lanbus-xlr2 FILE] [--lanbus-rca FILE] [--state FILE]\n"
      "Runs a simulated loudspeaker of an embedded model until interrupted (default VKTKWD312 on\n"
      "127.0.0.1, mask 255.0.0.0, port 3804, a random GUID, no name, meters moving every 150 ms).\n"
      "A --lanbus-* option cables that input to the mixer output whose LanBus announcements\n"
      "quillon-simmixer --lanbus-outputs writes to FILE. With --state, a file FILE.request makes it\n"
      "write every value it holds to FILE, as JSON.\n"
      "Start it inside the network sandbox (scripts/netns-run), never on a real LAN.\n";

std::string option(const SimSpeaker::CommandLine& command, const char* name, std::string fallback)
{
    const auto found = command.extras.find(name);
    return found != command.extras.end() ? found->second : fallback;
}

// Written beside and renamed into place, so a reader never sees half of it.
void writeState(SimSpeaker::SimulatedLoudspeaker& speaker, const std::string& file)
{
    const std::string written = file + ".new";
    std::ofstream out(written, std::ios::trunc);
    out << speaker.SyncDocument() << "\n";
    out.close();
    if (!out || std::rename(written.c_str(), file.c_str()) != 0)
        std::cerr << "could not write the state to " << file << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    const SimSpeaker::CommandLine command = SimSpeaker::CommandLine::Parse(
        std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
        { "--model", "--guid", "--serial", "--name", "--interval", "--lanbus-xlr1", "--lanbus-xlr2", "--lanbus-rca",
            "--state" });
    if (command.action == SimSpeaker::CommandLine::Action::Help) {
        std::cout << usage;
        return 0;
    }
    if (command.action == SimSpeaker::CommandLine::Action::Refuse) {
        std::cerr << command.error << "\n" << usage;
        return 2;
    }
    SimSpeaker::Identity identity;
    identity.classname = option(command, "--model", "VKTKWD312");
    identity.name = option(command, "--name", "");
    identity.guid = option(command, "--guid", boost::uuids::to_string(boost::uuids::random_generator()()));
    Vexlink3::ConnectionGuid guid;
    if (!Vexlink3::ConnectionGuid::Parse(identity.guid, guid)) {
        std::cerr << "not a GUID: " << identity.guid << "\n" << usage;
        return 2;
    }
    const long interval = std::strtol(option(command, "--interval", "150").c_str(), nullptr, 10);
    if (interval <= 0) {
        std::cerr << "not an interval in milliseconds\n" << usage;
        return 2;
    }

    Vorp::initResources();
    TQ2::initialize();
    TQ2::registerTundraControlLaws();
    TQ2::registerVantorControlLaws();
    TQ2::registerVqmControlLaws();
    SimSpeaker::ModelledTree tree = SimSpeaker::DescribedTree(identity.classname);
    if (tree.empty()) {
        std::cerr << "no embedded description for the model " << identity.classname << "\n";
        return 2;
    }
    tree.push_back({ "Info", { { "Serial", option(command, "--serial", "SIM-0001") } }, false });

    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // Blocked before any library thread starts, so only sigtimedwait sees them.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    const std::string where = Vexlink3::IPv4ToString(command.address) + ":" + std::to_string(command.port);
    SimSpeaker::SimulatedLoudspeaker speaker(identity, std::move(tree), SimSpeaker::MetersAt(0));
    if (!speaker.Start(command.address, command.port, command.mask)) {
        std::cerr << "could not start on " << where << "\n";
        return 1;
    }
    std::cout << "simulated " << identity.classname << " " << identity.guid << " on " << where << std::endl;
    SimSpeaker::LanBusCables cables(speaker);
    const char* const inputOptions[3] = { "--lanbus-xlr1", "--lanbus-xlr2", "--lanbus-rca" };
    for (int input = 0; input < 3; ++input) {
        const std::string file = option(command, inputOptions[input], "");
        if (!file.empty())
            cables.plug(input, file);
    }

    const std::string state = option(command, "--state", "");
    const timespec wait { interval / 1000, (interval % 1000) * 1000000L };
    const std::string request = state + ".request";
    for (std::uint64_t tick = 1; sigtimedwait(&stop, nullptr, &wait) < 0; ++tick) {
        if (!state.empty() && std::remove(request.c_str()) == 0)
            writeState(speaker, state);
        cables.listen();
        // The meters move, and so does what a Sync reports of them.
        const std::vector<std::string> meters = SimSpeaker::MetersAt(tick);
        speaker.SetMeterValues(meters);
        for (std::size_t i = 0; i < meters.size(); ++i)
            speaker.StoreValue(
                std::string("/Node/") + SimSpeaker::MeterFolder + "/" + SimSpeaker::MeterNames[i], meters[i]);
    }
    speaker.Stop();
    TQ2::shutdown();
    return 0;
}
