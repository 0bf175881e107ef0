#include "PresetCh.h"

#include "mixerchannels/MixerChModel.h"

namespace Vorp {

PresetCh::PresetCh(MixerModel* mixerModel, QObject* parent)
    : Preset(mixerModel, QStringLiteral("ch"), parent)
{ }

void PresetCh::loadPreset(const QString& presetName, bool fromCache)
{
    Preset::loadPreset(presetName, fromCache);
    // The owning strip, not the strip at the preset's channel number: the
    // player's and the effect returns' numbers are rows, not store entries.
    auto* strip = qobject_cast<MixerChModel*>(parent());
    if (strip == nullptr)
        return;
    strip->setIsFactoryPreset(isFactoryPreset(presetName), fromCache);
    strip->setPresetName(presetName, fromCache);
    strip->setSelectedPresetIndex(currentPresetIndex(), fromCache);
}

} // namespace Vorp
