import QtQuick 2.15
import QvControls 1.0
import ChannelInfo 1.0
import "../CustomControls"

// The mixer's stereo line input in the channel list.
ChannelStripBase {
    id: lineIn

    property QtObject channel: mixerChannel
    property alias info: info
    property alias fader: controls.fader
    property alias faderInterval: controls.faderInterval
    property alias presetList: presetPane.list
    property alias upArrow: presetPane.upArrow
    property alias downArrow: presetPane.downArrow
    readonly property var presetNames: channel.preset ? channel.preset.presetNameList : []

    function setView(view) {
        channel.channelView = view
    }

    height: parent ? parent.height : 600 * scaleFactor
    channelView: channel.channelView
    channelNumberText: "LINE LR"
    expanded: channelView === ChannelInfo.ExpandedView

    Connections {
        target: appState
        function onAppModeChanged() {
            if (appState.appMode === AppState.GoLiveMode && lineIn.channelView > ChannelInfo.NormalView)
                lineIn.setView(ChannelInfo.NormalView)
        }
    }

    ChannelStripInfo {
        id: info
        anchors.top: parent.top
        anchors.left: parent.left
        width: lineIn.expanded ? parent.width : 137 * scaleFactor
        channelView: lineIn.channelView
        groupSelectButton.visible: false
        groupSelectButton.enabled: false
        dragArea.enabled: false
        channelNameText: lineIn.channel.userName
        onNameEdited: lineIn.channel.userName = text
        channelPresetText: lineIn.channel.presetName
        channelInputNameText: ""
        channelInstrumentText: "Line In"
        channelInfoImgSrc: "qrc:///Icons/Icon_Pair-Active.png"
        editButton.onClicked: lineIn.setView(ChannelInfo.ExpandedView)
        editShortcut.onDoubleClicked: lineIn.setView(ChannelInfo.ExpandedView)
        okButton.visible: false
        closeButton.onClicked: lineIn.setView(ChannelInfo.NormalView)
    }

    StereoStripControls {
        id: controls
        anchors.top: info.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10 * scaleFactor
        anchors.left: parent.left
        channel: lineIn.channel
        namePrefix: "lineIn"
        label: "LINE IN L-R"
    }

    PresetStepList {
        id: presetPane
        visible: lineIn.expanded
        anchors.top: info.bottom
        anchors.left: controls.right
        anchors.right: parent.right
        anchors.margins: 10 * scaleFactor
        opacity: lineIn.expanded ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 1000 } }
        title: "Select a Preset"
        names: lineIn.presetNames
        current: lineIn.channel.selectedPresetIndex
        list.objectName: "lineInPresetList"
        onLoad: lineIn.channel.preset.loadPreset(name, false)
    }
}
