#include "PresetChM.h"

namespace Vorp {

PresetChM::PresetChM(MixerModel* mixerModel)
    : Preset(mixerModel, QStringLiteral("chm"))
{ }

void PresetChM::takePresetData(const QString& presetName, const Data& data, bool factory)
{
    Preset::takePresetData(presetName, data, factory);
    applyWorkingObject({ "m" });
}

} // namespace Vorp
