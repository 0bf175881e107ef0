#include "LineInChannel.h"

namespace Vorp {

LineInChannel::LineInChannel(MixerModel* parent)
    : MixerChModel(parent)
{
    setChannelState(ChannelInfo::Normal);
    setChannelType(ChannelInfo::LineInput);
    setChannelView(ChannelInfo::NormalView);
}

} // namespace Vorp
