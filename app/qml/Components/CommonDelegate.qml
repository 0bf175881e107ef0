import QtQuick 2.15
import QvControls 1.0
import ChannelInfo 1.0

// The delegate of the mixer's strip lists: picks the strip for the row's
// channel state and type. Rows hidden in go-live mode take no room.
Item {
    id: delegateRoot

    readonly property bool shown: mixerChannel.channelView >= ChannelInfo.NormalView
                                  || appState.appMode === AppState.SetupMode
    readonly property Component stripComponent: {
        switch (mixerChannel.channelState) {
        case ChannelInfo.Normal:
            if (mixerChannel.channelType === ChannelInfo.LineInput)
                return lineInStrip
            if (mixerChannel.channelType === ChannelInfo.FxRetunsChannel)
                return fxReturnStrip
            return channelStrip
        case ChannelInfo.GroupMaster:
            return groupStrip
        case ChannelInfo.Paired:
            return pairStrip
        case ChannelInfo.MediaPlayer:
            return playerStrip
        default:
            return null
        }
    }
    property alias strip: loader.item

    // A removed row keeps its delegate until the list lays out again.
    objectName: mixerChannel ? "channelStrip" + (mixerChannel.channelIndex + 1) : ""
    visible: shown
    height: shown && ListView.view ? ListView.view.height - 20 * scaleFactor : 0
    width: shown && loader.item ? loader.item.width + 20 * scaleFactor : 0

    // A strip opening its settings or its advanced settings near an edge
    // scrolls the list so that the whole panel is on screen, once the list
    // has laid out the new width.
    onWidthChanged: {
        if (mixerChannel && mixerChannel.channelView > ChannelInfo.NormalView)
            Qt.callLater(reveal)
    }
    function reveal() {
        var list = delegateRoot.ListView.view
        if (!list || !mixerChannel || mixerChannel.channelView <= ChannelInfo.NormalView)
            return
        // The list's end moves with the wider strip only once it has laid
        // out again: at the end of the list (the effect returns) the view
        // could not go far enough without it.
        list.forceLayout()
        list.positionViewAtIndex(index, ListView.Contain)
    }

    Loader {
        id: loader
        height: parent.height
        active: delegateRoot.shown
        sourceComponent: delegateRoot.stripComponent
    }

    Component { id: channelStrip; ChannelDelegate {} }
    Component { id: lineInStrip; LineInDelegate {} }
    Component { id: pairStrip; PairDelegate {} }
    Component { id: groupStrip; GroupDelegate {} }
    Component { id: fxReturnStrip; FxReturnsDelegate {} }
    Component { id: playerStrip; PlayBackStrip {} }
}
