/*
 * Sets a strip up as an effect return and builds its line paths from the effect channel index:
 * index 2 with ".mute" gives "f.2.mute".
 */
#include "GlobalFXModel.h"

namespace Vorp {

GlobalFXModel::GlobalFXModel(MixerModel* parent)
    : MixerChModel(parent)
{
    setChannelState(ChannelInfo::Normal);
    setChannelType(ChannelInfo::FxRetunsChannel);
    setChannelView(ChannelInfo::NormalView);
}

QByteArray GlobalFXModel::channelPath(const QByteArray& suffix) const
{
    return "f." + QByteArray::number(fxChannelIndex()) + suffix;
}

} // namespace Vorp
