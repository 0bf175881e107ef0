#pragma once

#include "Preset.h"

namespace Vorp {

// The whole-channel preset of one strip (type "ch"). A recall also shows on
// the strip that owns it: its preset name, factory flag and list index.
class PresetCh : public Preset
{
    Q_OBJECT

public:
    // The strip is the parent.
    PresetCh(MixerModel* mixerModel, QObject* parent);

    void loadPreset(const QString& presetName, bool fromCache = false) override;
};

} // namespace Vorp
