#include "GlobalFXModel.h"

#include "core/PropertyConventions.h"

namespace Vorp {

GlobalFXModel::GlobalFXModel(MixerModel* parent)
    : MixerChModel(parent)
{
    setChannelState(ChannelInfo::Normal);
    setChannelType(ChannelInfo::FxRetunsChannel);
    setChannelView(ChannelInfo::NormalView);
}

void GlobalFXModel::setFxChannelIndex(int fxChannelIndex)
{
    compareAndStore(this, m_fxChannelIndex, fxChannelIndex, &GlobalFXModel::fxChannelIndexChanged);
}

} // namespace Vorp
