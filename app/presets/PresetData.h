#pragma once

#include "Preset.h"

namespace Vorp {

// An empty preset (type "data"): its template has no keys, so it takes no values and saves "{}".
class PresetData : public Preset
{
    Q_OBJECT

public:
    explicit PresetData(SystemFileWriter& files, MixerModel* mixerModel)
        : Preset(files, mixerModel, QStringLiteral("data"))
    { }
};

} // namespace Vorp
