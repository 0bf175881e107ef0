#include "PresetEqCh.h"

#include "mixerlink/MixerConnect.h"

namespace Vorp {

PresetEqCh::PresetEqCh(SystemFileWriter& files, MixerModel* mixerModel, QObject* parent)
    : PresetChannelBlock(files, mixerModel, QStringLiteral("eqch"), QStringLiteral("eqch"), parent)
{
    if (MixerConnect* mixerLink = link()) {
        connect(mixerLink, &MixerConnect::eqChPresetData, this, &PresetEqCh::onPresetData);
        connect(mixerLink, &MixerConnect::eqParamChanged, this, &PresetEqCh::onParamChanged);
        // Offline a save is answered by listing the local folder again.
        connect(mixerLink, &MixerConnect::loadOfflineUserPresetList, this, &PresetEqCh::loadLocalPresetNames);
    }
}

} // namespace Vorp
