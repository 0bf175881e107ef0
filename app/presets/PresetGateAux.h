#pragma once

#include "Preset.h"

namespace Vorp {

// The gate preset of an aux master, kept in the aux dynamics folder (type "dynaux"): lists, lines, files and the merge;
// it applies nothing.
class PresetGateAux : public Preset
{
    Q_OBJECT

public:
    explicit PresetGateAux(SystemFileWriter& files, MixerModel* mixerModel)
        : Preset(files, mixerModel, QStringLiteral("dynaux"))
    { }
};

} // namespace Vorp
