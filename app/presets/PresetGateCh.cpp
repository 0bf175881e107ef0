/*
 * Connects the gate preset to the link's gate replies and parameter reports. It is built without a
 * parent strip, so targetPaths goes by the channel numbers.
 */
#include "PresetGateCh.h"

#include "mixerlink/MixerConnect.h"

namespace Vorp {

PresetGateCh::PresetGateCh(SystemFileWriter& files, MixerModel* mixerModel)
    : PresetChannelBlock(files, mixerModel, QStringLiteral("gate"), QStringLiteral("gatech"), nullptr)
{
    if (MixerConnect* mixerLink = link()) {
        connect(mixerLink, &MixerConnect::gateChPresetData, this, &PresetGateCh::onPresetData);
        connect(mixerLink, &MixerConnect::gateParamChanged, this, &PresetGateCh::onParamChanged);
    }
}

} // namespace Vorp
