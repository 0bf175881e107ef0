#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>

namespace Vorp {

// What the mixer link plays and answers while it stands in for a mixer.
class MixerSimulation
{
public:
    struct Model
    {
        // Empty for a system without mixer.
        QByteArray word;
        // Effect type of each effect return, by return index.
        QList<int> fxTypes;
    };
    // The simulated mixer of a simulate type (MixerConnect::SIMULATE_TYPE).
    static Model model(int simulateType);

    struct Answer
    {
        // Lines, each ending in "\n", to pass to the receive path.
        QByteArray lines;
        // The preset models are to add the user presets from local files.
        bool reloadUserPresets = false;
    };
    // The answer to one command: "SETD^" lines come back as the mixer's
    // confirmation, preset lists and factory recalls from the embedded presets;
    // everything else gets no answer.
    static Answer answer(const QByteArray& command);
};

} // namespace Vorp
