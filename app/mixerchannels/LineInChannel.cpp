/*
 * Drives two mixer legs from one strip: paths are built for leg 0, and sendLine repeats each such
 * line for leg 1.
 */
#include "LineInChannel.h"

#include "mixerlink/MixerLine.h"

namespace Vorp {

namespace {

const QByteArray leftPath = "^l.0.";

} // namespace

LineInChannel::LineInChannel(MixerModel* parent)
    : MixerChModel(parent)
{
    setChannelState(ChannelInfo::Normal);
    setChannelType(ChannelInfo::LineInput);
    setChannelView(ChannelInfo::NormalView);
}

QByteArray LineInChannel::channelPath(const QByteArray& suffix) const
{
    return "l.0" + suffix;
}

void LineInChannel::sendLine(const QByteArray& line) const
{
    MixerChModel::sendLine(line);
    const int leg = line.indexOf(leftPath);
    if (leg < 0)
        return;
    QByteArray right = line;
    // The digit sits three characters after the caret: in "SETD^l.0.mute^1" the match is at 4, so
    // character 7 turns from 0 to 1.
    right[leg + 3] = '1';
    MixerChModel::sendLine(right);
}

void LineInChannel::setPan(double pan, bool fromDevice, bool fromCache)
{
    if (fromDevice || (!fromCache && pan == this->pan()))
        return;
    if (pan >= 0.5) {
        // The base sendLine is called because the override would copy leg 0's value to leg 1. A
        // pan of 0.75 sends 0.5 and 1; 0.25 sends 0 and 0.5.
        MixerChModel::sendLine(MixerLine::setdReal("l.0.pan", (pan - 0.5) * 2));
        MixerChModel::sendLine(MixerLine::setdInteger("l.1.pan", 1));
    }
    if (pan <= 0.5) {
        MixerChModel::sendLine(MixerLine::setdInteger("l.0.pan", 0));
        MixerChModel::sendLine(MixerLine::setdReal("l.1.pan", pan * 2));
    }
    // Stored as the mixer's report would be: already sent.
    MixerChModel::setPan(pan, true, true);
}

} // namespace Vorp
