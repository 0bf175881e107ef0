#include "PresetDynCh.h"

#include "mixerlink/MixerConnect.h"

namespace Vorp {

PresetDynCh::PresetDynCh(SystemFileWriter& files, MixerModel* mixerModel, QObject* parent)
    : PresetChannelBlock(files, mixerModel, QStringLiteral("dynch"), QStringLiteral("dynch"), parent)
{
    if (MixerConnect* mixerLink = link()) {
        connect(mixerLink, &MixerConnect::dynChPresetData, this, &PresetDynCh::onPresetData);
        connect(mixerLink, &MixerConnect::dynParamChanged, this, &PresetDynCh::onParamChanged);
        // Offline a save is answered by listing the local folder again.
        connect(mixerLink, &MixerConnect::loadOfflineUserPresetList, this, &PresetDynCh::loadLocalPresetNames);
    }
}

} // namespace Vorp
