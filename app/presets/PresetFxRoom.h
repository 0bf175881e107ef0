#pragma once

#include "Preset.h"

namespace Vorp {

// A room preset (type "fxroom"): lists, lines, files and the merge; it applies nothing.
class PresetFxRoom : public Preset
{
    Q_OBJECT

public:
    explicit PresetFxRoom(SystemFileWriter& files, MixerModel* mixerModel)
        : Preset(files, mixerModel, QStringLiteral("fxroom"))
    { }
};

} // namespace Vorp
