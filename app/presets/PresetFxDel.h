#pragma once

#include "Preset.h"

namespace Vorp {

// A delay preset (type "fxdel"): lists, lines, files and the merge; it applies nothing.
class PresetFxDel : public Preset
{
    Q_OBJECT

public:
    explicit PresetFxDel(MixerModel* mixerModel)
        : Preset(mixerModel, QStringLiteral("fxdel"))
    { }
};

} // namespace Vorp
