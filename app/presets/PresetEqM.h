#pragma once

#include "Preset.h"

namespace Vorp {

// The master's stereo graphic equaliser preset (type "eqm"): lists, lines, files and the merge; it applies nothing.
class PresetEqM : public Preset
{
    Q_OBJECT

public:
    explicit PresetEqM(SystemFileWriter& files, MixerModel* mixerModel)
        : Preset(files, mixerModel, QStringLiteral("eqm"))
    { }
};

} // namespace Vorp
