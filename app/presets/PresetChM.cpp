/*
 * Hands recalled data to the base class first, then applies the working object to the single path
 * "m", without an awaited-recall check.
 */
#include "PresetChM.h"

namespace Vorp {

PresetChM::PresetChM(SystemFileWriter& files, MixerModel* mixerModel)
    : Preset(files, mixerModel, QStringLiteral("chm"))
{ }

void PresetChM::takePresetData(const QString& presetName, const Data& data, bool factory)
{
    Preset::takePresetData(presetName, data, factory);
    applyWorkingObject({ "m" });
}

} // namespace Vorp
