/*
 * Turns a recall of one processing block into writes to one or more mixer paths. takePresetData
 * drops a recall that is not awaited, lets the base class take the data, then applies the working
 * object to what targetPaths names. The parent strip's type decides the paths first; otherwise
 * they come from the numbers targetChannels picks.
 */
#include "PresetChannelBlock.h"

#include "mixer/MixerChModel.h"

namespace Vorp {

PresetChannelBlock::PresetChannelBlock(
    SystemFileWriter& files, MixerModel* mixerModel, const QString& type, const QString& templateType, QObject* parent)
    : Preset(files, mixerModel, type, templateType, parent)
{ }

QList<int> PresetChannelBlock::targetChannels() const
{
    // When several numbers are set, the order here decides: sub-group, line-in, player, then the
    // preset's own channel. The initial -1 leaves a number out.
    if (m_selectedSubGroup >= 1)
        return QList<int>(m_selectedSubGroupChannels.cbegin(), m_selectedSubGroupChannels.cend());
    if (m_selectedLineIn >= 1)
        return { m_selectedLineIn };
    if (m_selectedPlayer >= 1)
        return { m_selectedPlayer };
    const int channel = selectedChannelIndex();
    // The selected channel comes first: channel 4 with index 0 gives 4 and 5, channel 5 with index
    // 1 gives 5 and 4.
    if (m_selectedChannelStereoIndex == 0)
        return { channel, channel + 1 };
    if (m_selectedChannelStereoIndex == 1)
        return { channel, channel - 1 };
    return { channel };
}

void PresetChannelBlock::takePresetData(const QString& presetName, const Data& data, bool factory)
{
    if (!takeAwaitedData(presetName))
        return;
    Preset::takePresetData(presetName, data, factory);
    applyWorkingObject(targetPaths());
}

QList<QByteArray> PresetChannelBlock::targetPaths() const
{
    // The line input and the effect returns are numbered after the inputs,
    // but the mixer knows them by paths of their own.
    if (const auto* strip = qobject_cast<const MixerChModel*>(parent())) {
        if (strip->channelType() == ChannelInfo::LineInput)
            return { "l.0", "l.1" };
        if (strip->channelType() == ChannelInfo::FxRetunsChannel)
            return { "f." + QByteArray::number(strip->fxChannelIndex()) };
    }
    QList<QByteArray> targets;
    for (int channel : targetChannels())
        targets.append("i." + QByteArray::number(channel));
    return targets;
}

} // namespace Vorp
