import QtQuick 2.15
import QvControls 1.0
import ChannelInfo 1.0
import "../CustomControls"

// A stereo pair in the channel list: one strip for both legs.
ChannelStripBase {
    id: pairStrip

    property QtObject channel: mixerChannel
    property QtObject pair: pairModel
    property alias info: info
    property alias pairMaster: pairMaster
    property alias actionPopup: actionPopup
    // After an unpairing the row's delegate lives on until the list lays out
    // again, with its channel and pair gone.
    readonly property int channelIndex: channel ? channel.channelIndex : -1

    function setView(view) {
        channel.channelView = view
    }

    function edit() {
        mixerModel.fetchPresetList(channelIndex)
        setView(ChannelInfo.ExpandedView)
        actionPopup.close()
    }

    height: parent ? parent.height : 600 * scaleFactor
    channelView: channel ? channel.channelView : ChannelInfo.EmptyView
    expanded: channelView === ChannelInfo.ExpandedView

    Connections {
        target: appState
        function onAppModeChanged() {
            if (appState.appMode === AppState.GoLiveMode && pairStrip.channelView > ChannelInfo.NormalView)
                pairStrip.setView(ChannelInfo.NormalView)
        }
    }

    // Outside the strip, in the gap to the next: inside it covered the
    // channel labels at the strip's right edge.
    Image {
        visible: pairStrip.channelView === ChannelInfo.NormalView
        anchors.left: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 10 * scaleFactor
        source: "qrc:///Icons/Icon_Group_Strip.png"
        fillMode: Image.Stretch
    }

    ChannelStripInfo {
        id: info
        anchors.top: parent.top
        anchors.left: parent.left
        channelView: pairStrip.channelView
        colorCoding: "transparent"
        channelInstrumentText: ""
        channelInputNameText: pairStrip.pair ? pairStrip.pair.inputName : ""
        channelPresetText: pairStrip.pair ? pairStrip.pair.presetText : ""
        channelInfoImgSrc: pairStrip.channelView === ChannelInfo.NormalView ? "qrc:///Icons/Icon_Pair-Active.png"
                                                                             : "qrc:///Icons/Icon_PairInactive.png"
        groupSelectButton.visible: false
        editButton.onClicked: actionPopup.open()
        closeButton.onClicked: pairStrip.setView(ChannelInfo.NormalView)
        okButton.onClicked: mixerModel.unPair(pairStrip.pair.pairId)
        editShortcut.enabled: appState.appMode === AppState.SetupMode
        editShortcut.onDoubleClicked: pairStrip.edit()
    }

    PairMaster {
        id: pairMaster
        anchors.top: info.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        pair: pairStrip.pair
        phantomSource: pairStrip.pair && pairStrip.pair.phantom ? "qrc:///Icons/PhantomOn.png" : "qrc:///Icons/PhantomOff.png"
    }

    Image {
        visible: pairStrip.expanded
        anchors.left: pairMaster.right
        anchors.top: info.bottom
        anchors.bottom: parent.bottom
        width: 2 * scaleFactor
        source: "qrc:///Icons/Splitter.png"
    }

    // The pair's input type, phantom power and presets.
    PresetSelection {
        objectName: "presetSelection"
        visible: pairStrip.expanded
        anchors.top: info.bottom
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: parent.width / 2
        phantom.checked: pairStrip.pair ? pairStrip.pair.phantom : false
        phantom.onClicked: pairStrip.pair.phantom = !pairStrip.pair.phantom
    }

    PairChannelActionPopup {
        id: actionPopup
        x: info.width
        y: info.editButton.y
        pairButton.onClicked: mixerModel.unPair(pairStrip.pair.pairId)
        editButton.onClicked: pairStrip.edit()
    }
}
