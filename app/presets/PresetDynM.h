#pragma once

#include "Preset.h"

namespace Vorp {

// The master's stereo dynamics preset (type "dynm"): lists, lines, files and the merge; it applies nothing.
class PresetDynM : public Preset
{
    Q_OBJECT

public:
    explicit PresetDynM(SystemFileWriter& files, MixerModel* mixerModel)
        : Preset(files, mixerModel, QStringLiteral("dynm"))
    { }
};

} // namespace Vorp
