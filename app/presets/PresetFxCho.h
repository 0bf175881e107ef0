#pragma once

#include "Preset.h"

namespace Vorp {

// A chorus preset (type "fxcho"): lists, lines, files and the merge; it applies nothing.
class PresetFxCho : public Preset
{
    Q_OBJECT

public:
    explicit PresetFxCho(SystemFileWriter& files, MixerModel* mixerModel)
        : Preset(files, mixerModel, QStringLiteral("fxcho"))
    { }
};

} // namespace Vorp
