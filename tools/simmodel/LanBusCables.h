#pragma once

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
    // Reads every cable once: a new announcement changes that input's source.
    void listen();

private:
    struct Cable
    {
        const char* path;
        std::string file;
        std::string heard;
    };

    SimulatedLoudspeaker& m_speaker;
    std::vector<Cable> m_cables;
};

} // namespace SimSpeaker
