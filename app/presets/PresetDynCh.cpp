#include "PresetDynCh.h"

namespace Vorp {

PresetDynCh::PresetDynCh(MixerModel* mixerModel, QObject* parent)
    : Preset(mixerModel, QStringLiteral("dynch"), parent)
{ }

} // namespace Vorp
