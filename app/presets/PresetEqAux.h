#pragma once

#include "Preset.h"

namespace Vorp {

// The graphic equaliser preset of an aux master (type "eqaux"): lists, lines, files and the merge; it applies nothing.
class PresetEqAux : public Preset
{
    Q_OBJECT

public:
    explicit PresetEqAux(SystemFileWriter& files, MixerModel* mixerModel)
        : Preset(files, mixerModel, QStringLiteral("eqaux"))
    { }
};

} // namespace Vorp
