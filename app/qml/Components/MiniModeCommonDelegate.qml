import QtQuick 2.15
import ChannelInfo 1.0

// The compact view's delegate: picks the tile for the row's channel state
// and type. An empty channel takes no room.
Item {
    id: delegateRoot

    readonly property bool empty: mixerChannel.channelView === ChannelInfo.EmptyView
    readonly property Component tileComponent: {
        switch (mixerChannel.channelState) {
        case ChannelInfo.Normal:
            if (mixerChannel.channelType === ChannelInfo.LineInput)
                return lineInTile
            if (mixerChannel.channelType === ChannelInfo.FxRetunsChannel)
                return fxTile
            return inputTile
        case ChannelInfo.GroupMaster:
            return groupTile
        case ChannelInfo.Paired:
            return pairTile
        case ChannelInfo.MediaPlayer:
            return playerTile
        default:
            return null
        }
    }
    // The aux-send list has no group or pair roles.
    readonly property QtObject rowGroupModel: model.groupModel || null
    readonly property QtObject rowPairModel: model.pairModel || null
    property alias tile: loader.item

    objectName: "miniChannel" + index
    height: 455 * scaleFactor
    width: empty || !loader.item ? 0 : loader.item.width
    visible: width > 0

    // Single tiles line up with the member tiles under a set's header.
    Loader {
        id: loader
        anchors.bottom: parent.bottom
        active: !delegateRoot.empty
        sourceComponent: delegateRoot.tileComponent
    }

    Component {
        id: inputTile
        MiniModeChannelInfo {
            channel: mixerChannel
            levelL: auxSendMode ? mixerChannel.auxSendVuPost : mixerChannel.vuPostFader
            colorCoding.color: mixerChannel.colorCoding
            channelInfoImgSrc.source: mixerChannel.imageSource
            channelNumber.text: "CH " + (mixerChannel.channelIndex + 1)
        }
    }
    Component {
        id: fxTile
        MiniModeChannelInfo {
            channel: mixerChannel
            levelL: auxSendMode ? mixerChannel.auxSendVuPostL : mixerChannel.vuPostFaderL
            levelR: mixerChannel.vuPostFaderR
            colorCoding.color: mixerChannel.colorCoding
            channelInfoImgSrc.source: mixerChannel.imageSource
            channelNumber.text: "FX " + (mixerChannel.fxChannelIndex + 1)
            vuMeterR.visible: !auxSendMode
        }
    }
    Component { id: lineInTile; MiniModeLineInView {} }
    Component { id: groupTile; MiniModeGroupView { members: delegateRoot.rowGroupModel } }
    Component { id: pairTile; MiniModePairChView { members: delegateRoot.rowPairModel } }
    Component { id: playerTile; MiniModeMediaPlayerView {} }
}
