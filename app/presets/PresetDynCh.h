#pragma once

#include "PresetChannelBlock.h"

namespace Vorp {

// The dynamics preset of one strip (type "dynch"); it addresses its channel
// number alone.
class PresetDynCh : public PresetChannelBlock
{
    Q_OBJECT

public:
    // The strip is the parent.
    PresetDynCh(SystemFileWriter& files, MixerModel* mixerModel, QObject* parent);
};

} // namespace Vorp
