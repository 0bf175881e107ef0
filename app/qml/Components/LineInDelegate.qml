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
    property alias presetList: presetList
    property alias upArrow: upArrow
    property alias downArrow: downArrow
    readonly property var presetNames: channel.preset ? channel.preset.presetNameList : []

    function setView(view) {
        channel.channelView = view
    }

    function loadRow(row) {
        if (row >= 0 && row < presetNames.length)
            channel.preset.loadPreset(presetNames[row], false)
    }

    function step(by) {
        var row = presetList.currentIndex + by
        if (row >= 0 && row < presetNames.length)
            presetList.currentIndex = row
        loadRow(presetList.currentIndex)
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

    Column {
        id: presetPane
        visible: lineIn.expanded
        anchors.top: info.bottom
        anchors.left: controls.right
        anchors.right: parent.right
        anchors.margins: 10 * scaleFactor
        spacing: 8 * scaleFactor
        opacity: lineIn.expanded ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 1000 } }

        Text {
            text: "Select a Preset"
            color: "white"
            font.pointSize: 16 * fontFactor
        }

        ImageButton {
            id: upArrow
            objectName: "presetUpArrow"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 30 * scaleFactor
            height: 20 * scaleFactor
            backgroundImage.source: "qrc:///Icons/UpArrow.png"
            onClicked: lineIn.step(-1)
        }

        ListView {
            id: presetList
            objectName: "lineInPresetList"
            width: parent.width
            height: 250 * scaleFactor
            clip: true
            model: lineIn.presetNames
            currentIndex: lineIn.channel.selectedPresetIndex
            delegate: Text {
                width: presetList.width
                height: 30 * scaleFactor
                text: modelData
                color: ListView.isCurrentItem ? "white" : "#9B9B9B"
                font.pointSize: 14 * fontFactor
                elide: Text.ElideRight
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        presetList.currentIndex = index
                        lineIn.loadRow(index)
                    }
                }
            }
        }

        ImageButton {
            id: downArrow
            objectName: "presetDownArrow"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 30 * scaleFactor
            height: 20 * scaleFactor
            backgroundImage.source: "qrc:///Icons/DownArrow.png"
            onClicked: lineIn.step(1)
        }
    }
}
