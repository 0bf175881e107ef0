#include "PresetEqCh.h"

namespace Vorp {

PresetEqCh::PresetEqCh(MixerModel* mixerModel, QObject* parent)
    : Preset(mixerModel, QStringLiteral("eqch"), parent)
{ }

} // namespace Vorp
