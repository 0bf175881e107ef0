#include "PresetChM.h"

namespace Vorp {

PresetChM::PresetChM(MixerModel* mixerModel)
    : Preset(mixerModel, QStringLiteral("chm"))
{ }

void PresetChM::onPresetData(const QString& presetName, const QString& presetJsonData, bool factory)
{
    Preset::onPresetData(presetName, presetJsonData, factory);
    applyWorkingObject({ "m" });
}

} // namespace Vorp
