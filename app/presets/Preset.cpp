#include "Preset.h"

namespace Vorp {

Preset::Preset(QObject* parent)
    : QObject(parent)
{ }

PresetFx::PresetFx(QObject* parent)
    : Preset(parent)
{ }

} // namespace Vorp
