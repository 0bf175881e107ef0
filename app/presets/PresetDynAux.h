#pragma once

#include "Preset.h"

namespace Vorp {

// The dynamics preset of an aux master (type "dynaux"): lists, lines, files and the merge; it applies nothing.
class PresetDynAux : public Preset
{
    Q_OBJECT

public:
    explicit PresetDynAux(SystemFileWriter& files, MixerModel* mixerModel)
        : Preset(files, mixerModel, QStringLiteral("dynaux"))
    { }
};

} // namespace Vorp
