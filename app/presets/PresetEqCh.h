#pragma once

#include "Preset.h"

namespace Vorp {

// The equaliser preset of one strip (type "eqch"). So far the lists and
// recall of every preset.
class PresetEqCh : public Preset
{
    Q_OBJECT

public:
    PresetEqCh(MixerModel* mixerModel, QObject* parent);
};

} // namespace Vorp
