#include "LanBusCables.h"

#include "DescribedLoudspeaker.h"
#include "SimulatedLoudspeaker.h"

#include <fstream>

namespace SimSpeaker {

void LanBusCables::plug(int input, const std::string& file)
{
    if (input >= 0 && input < 3)
        m_cables.push_back({ LanBusInputPaths[input], file, std::string() });
}

void LanBusCables::listen()
{
    for (Cable& cable : m_cables) {
        std::ifstream output(cable.file);
        std::string announcement;
        std::getline(output, announcement);
        if (announcement == cable.heard)
            continue;
        cable.heard = announcement;
        const std::string source = LanBusSource(announcement);
        if (!source.empty())
            m_speaker.SetOwnValue(cable.path, source);
    }
}

} // namespace SimSpeaker
