#pragma once

#include "Preset.h"

namespace Vorp {

// The dynamics preset of an aux master (type "dynaux"): lists, lines, files and the merge; it applies nothing.
class PresetDynAux : public Preset
{
    Q_OBJECT

public:
    explicit PresetDynAux(MixerModel* mixerModel)
        : Preset(mixerModel, QStringLiteral("dynaux"))
    { }
};

} // namespace Vorp
