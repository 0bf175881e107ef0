#pragma once

#include "PresetChannelBlock.h"

namespace Vorp {

// The equaliser and de-esser preset of one strip (type "eqch"). Its
// addressing numbers are open to the screens.
class PresetEqCh : public PresetChannelBlock
{
    Q_OBJECT
    Q_PROPERTY(int selectedChannel READ selectedChannel WRITE setSelectedChannel)
    Q_PROPERTY(int selectedChannelStereoIndex READ selectedChannelStereoIndex WRITE setSelectedChannelStereoIndex)
    Q_PROPERTY(int selectedLineIn READ selectedLineIn WRITE setSelectedLineIn)
    Q_PROPERTY(int selectedPlayer READ selectedPlayer WRITE setSelectedPlayer)
    Q_PROPERTY(int selectedSubGroup READ selectedSubGroup WRITE setSelectedSubGroup)
    Q_PROPERTY(QVector<int> selectedSubGroupChannels READ selectedSubGroupChannels WRITE setSelectedSubGroupChannels)

public:
    // The strip is the parent.
    PresetEqCh(SystemFileWriter& files, MixerModel* mixerModel, QObject* parent);

    int selectedLineIn() const override { return blockLineIn(); }
    void setSelectedLineIn(int lineIn) override { setBlockLineIn(lineIn); }

    using PresetChannelBlock::setSelectedChannel;
    using PresetChannelBlock::setSelectedChannelStereoIndex;
    using PresetChannelBlock::setSelectedPlayer;
    using PresetChannelBlock::setSelectedSubGroup;
    using PresetChannelBlock::setSelectedSubGroupChannels;
};

} // namespace Vorp
