#pragma once

#include "PresetChannelBlock.h"

namespace Vorp {

// The gate preset of one channel: "gate" is the mixer's word and the local
// folder, its keys are the channel gate template's ("gatech").
class PresetGateCh : public PresetChannelBlock
{
    Q_OBJECT

public:
    explicit PresetGateCh(SystemFileWriter& files, MixerModel* mixerModel);
};

} // namespace Vorp
