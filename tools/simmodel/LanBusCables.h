#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace SimSpeaker {

class SimulatedLoudspeaker;

// The back-panel inputs of a simulated loudspeaker cabled to a simulated
// mixer's outputs. The mixer writes each output's LanBus announcement into a
// file of its own (SimMixer::SimulatedMixer::setLanBusOutputs); an input
// cabled to that output reads the file and reports what it hears as its
// LanBus source, as a loudspeaker hearing the mixer on its input does.
class LanBusCables
{
public:
    explicit LanBusCables(SimulatedLoudspeaker& speaker)
        : m_speaker(speaker)
    { }

    // Input 0 is XLR 1, 1 XLR 2, 2 RCA; file is the output's announcement file.
    void plug(int input, const std::string& file);
    // Reads every cable once: each announcement written since the last one
    // sets that input's source, as a loudspeaker takes whatever the mixer
    // announces, even a source it held before and was told to drop.
    void listen();

private:
    struct Cable
    {
        const char* path;
        std::string file;
        // When the last announcement heard was written; a file there at the
        // start is heard too.
        std::filesystem::file_time_type heard = std::filesystem::file_time_type::min();
    };

    SimulatedLoudspeaker& m_speaker;
    std::vector<Cable> m_cables;
};

} // namespace SimSpeaker
