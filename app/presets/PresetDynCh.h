#pragma once

#include "Preset.h"

namespace Vorp {

// The dynamics preset of one strip (type "dynch"). So far the lists and
// recall of every preset.
class PresetDynCh : public Preset
{
    Q_OBJECT

public:
    PresetDynCh(MixerModel* mixerModel, QObject* parent);
};

} // namespace Vorp
