#pragma once

#include "Preset.h"

#include <QtCore/QVector>

namespace Vorp {

// A preset of one processing block of a channel (equaliser, dynamics or
// gate). A recall sends the values to the preset's channel, to both channels
// of a stereo pair, or to the channels its line-in, player or sub-group
// numbers name; the line input's and an effect return's go to their own
// paths.
class PresetChannelBlock : public Preset
{
    Q_OBJECT

public:
    int selectedChannel() const { return m_selectedChannel; }
    int selectedChannelStereoIndex() const { return m_selectedChannelStereoIndex; }
    int selectedPlayer() const { return m_selectedPlayer; }
    int selectedSubGroup() const { return m_selectedSubGroup; }
    QVector<int> selectedSubGroupChannels() const { return m_selectedSubGroupChannels; }
    // The channel numbers a recalled value goes to, in sending order.
    QList<int> targetChannels() const;
    // The paths a recalled value goes to ("i.4", "l.0", "f.2"), in sending order.
    QList<QByteArray> targetPaths() const;

protected:
    // When this is the recall awaited, sends every value to each target channel.
    void takePresetData(const QString& presetName, const Data& data, bool factory) override;

    PresetChannelBlock(SystemFileWriter& files, MixerModel* mixerModel, const QString& type,
        const QString& templateType, QObject* parent);

    void setSelectedChannel(int channel) { m_selectedChannel = channel; }
    // 0 for the first channel of a stereo pair, 1 for the second, -1 unpaired.
    void setSelectedChannelStereoIndex(int index) { m_selectedChannelStereoIndex = index; }
    void setSelectedPlayer(int player) { m_selectedPlayer = player; }
    void setSelectedSubGroup(int subGroup) { m_selectedSubGroup = subGroup; }
    void setSelectedSubGroupChannels(const QVector<int>& channels) { m_selectedSubGroupChannels = channels; }
    int blockLineIn() const { return m_selectedLineIn; }
    void setBlockLineIn(int lineIn) { m_selectedLineIn = lineIn; }

private:
    int m_selectedChannel = -1;
    int m_selectedChannelStereoIndex = -1;
    int m_selectedLineIn = -1;
    int m_selectedPlayer = -1;
    int m_selectedSubGroup = -1;
    QVector<int> m_selectedSubGroupChannels;
};

} // namespace Vorp
