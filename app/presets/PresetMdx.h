#pragma once

#include "Preset.h"

namespace Vorp {

// A preset with the channel preset's keys and names (type "ch"): lists, lines, files and the merge; it applies nothing.
class PresetMdx : public Preset
{
    Q_OBJECT

public:
    explicit PresetMdx(SystemFileWriter& files, MixerModel* mixerModel)
        : Preset(files, mixerModel, QStringLiteral("ch"))
    { }
};

} // namespace Vorp
