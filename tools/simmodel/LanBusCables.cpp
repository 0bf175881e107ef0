/*
 * Polls the announcement files of the plugged inputs and passes a source on to the loudspeaker
 * when a file's write time has changed.
 */
#include "LanBusCables.h"

#include "DescribedLoudspeaker.h"
#include "SimulatedLoudspeaker.h"

#include <fstream>

namespace SimSpeaker {

void LanBusCables::plug(int input, const std::string& file)
{
    if (input >= 0 && input < 3)
        m_cables.push_back({ LanBusInputPaths[input], file });
}

void LanBusCables::listen()
{
    for (Cable& cable : m_cables) {
        // The mixer writes each announcement whole into a new file.
        std::error_code missing;
        const std::filesystem::file_time_type written = std::filesystem::last_write_time(cable.file, missing);
        if (missing || written == cable.heard)
            continue;
        // Kept from before the read, so an announcement that replaces the file meanwhile has
        // another time and is heard on the next call.
        cable.heard = written;
        std::ifstream output(cable.file);
        std::string announcement;
        std::getline(output, announcement);
        const std::string source = LanBusSource(announcement);
        if (!source.empty() && m_speaker.GetValue(cable.path) != source)
            m_speaker.SetOwnValue(cable.path, source);
    }
}

} // namespace SimSpeaker
