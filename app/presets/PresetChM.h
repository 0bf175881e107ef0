#pragma once

#include "Preset.h"

namespace Vorp {

// The master channel's whole preset (type "chm"). No reply reaches it: only
// direct loads apply, each at once, to the master ("SETD^m" key).
class PresetChM : public Preset
{
    Q_OBJECT

public:
    explicit PresetChM(SystemFileWriter& files, MixerModel* mixerModel);

protected:
    void takePresetData(const QString& presetName, const Data& data, bool factory) override;
};

} // namespace Vorp
