#pragma once

#include "Preset.h"

namespace Vorp {

// A delay preset (type "fxdel"): lists, lines, files and the merge; it applies nothing.
class PresetFxDel : public Preset
{
    Q_OBJECT

public:
    explicit PresetFxDel(SystemFileWriter& files, MixerModel* mixerModel)
        : Preset(files, mixerModel, QStringLiteral("fxdel"))
    { }
};

} // namespace Vorp
