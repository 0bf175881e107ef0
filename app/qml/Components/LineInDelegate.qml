import QtQuick 2.15
import QtQuick.Layouts 1.15
import QvControls 1.0
import ChannelInfo 1.0
import "../CustomControls"

// The mixer's stereo line input in the channel list.
ChannelStripBase {
    id: lineIn

    property QtObject channel: mixerChannel
    property alias info: info
    property alias fader: fader
    property alias faderInterval: faderPacer.interval
    property alias presetList: presetList
    property alias upArrow: upArrow
    property alias downArrow: downArrow
    readonly property bool auxSendMode: mixerModel.auxSendMode
    readonly property bool metersOff: mixerModel.isDisconnected || mixerModel.inOfflineMode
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

    function faderLevel() {
        return auxSendMode ? channel.auxSendGain : channel.gain
    }

    height: parent ? parent.height : 600 * scaleFactor
    channelView: channel.channelView
    channelNumberText: "LINE LR"
    expanded: channelView === ChannelInfo.ExpandedView

    Component.onCompleted: follow.show(faderLevel())
    onAuxSendModeChanged: follow.show(faderLevel())

    QtObject {
        id: follow
        property bool fromModel: false
        function show(value) {
            if (fader.pressed)
                return
            fromModel = true
            fader.value = value
            fromModel = false
        }
    }

    Connections {
        target: lineIn.channel
        function onGainChanged() {
            if (!lineIn.auxSendMode)
                follow.show(lineIn.channel.gain)
        }
        function onAuxSendGainChanged() {
            if (lineIn.auxSendMode)
                follow.show(lineIn.channel.auxSendGain)
        }
    }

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

    ColumnLayout {
        id: controls
        anchors.top: info.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10 * scaleFactor
        anchors.left: parent.left
        width: 137 * scaleFactor
        spacing: 12 * scaleFactor

        ChannelLabel {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 95 * scaleFactor
            Layout.preferredHeight: height
            width: 95 * scaleFactor
            text: "LINE IN L-R"
        }

        Item {
            Layout.preferredHeight: 122 * scaleFactor
            Layout.fillWidth: true
        }

        ToggleButton {
            objectName: "lineInPrePost"
            Layout.alignment: Qt.AlignHCenter
            visible: lineIn.auxSendMode
            textUnChecked: "Pre"
            textChecked: "Post"
            colorChecked: "#50E3C2"
            colorUnChecked: "#50E3C2"
            checked: lineIn.channel.auxSendPrePost
            onCheckedChanged: {
                if (checked !== lineIn.channel.auxSendPrePost)
                    lineIn.channel.auxSendPrePost = checked
            }
        }

        Column {
            Layout.alignment: Qt.AlignHCenter
            visible: !lineIn.auxSendMode
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Balance"
                color: "#657280"
                font.pointSize: 16 * fontFactor
            }
            PanZoom {
                objectName: "lineInBalance"
                from: 0
                to: 1
                stepSize: 0.01
                value: lineIn.channel.pan
                onValueChanged: {
                    if (value !== lineIn.channel.pan)
                        lineIn.channel.pan = value
                }
            }
        }

        ImageButton {
            objectName: "lineInMute"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 42 * scaleFactor
            Layout.preferredHeight: 50 * scaleFactor
            checked: lineIn.auxSendMode ? lineIn.channel.auxSendMute : lineIn.channel.mute
            backgroundImage.source: checked ? "qrc:///Icons/MuteOFFIcon.png" : "qrc:///Icons/MuteONIcon.png"
            onClicked: {
                if (lineIn.auxSendMode)
                    lineIn.channel.auxSendMute = !lineIn.channel.auxSendMute
                else
                    lineIn.channel.mute = !lineIn.channel.mute
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 50 * scaleFactor

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.horizontalCenterOffset: -parent.width / 4
                height: parent.height
                spacing: 4 * scaleFactor

                Meter {
                    objectName: "lineInMeterL"
                    height: parent.height
                    level: lineIn.metersOff ? 0 : (lineIn.auxSendMode ? lineIn.channel.auxSendVuPostL
                                                                      : lineIn.channel.vuPostFaderL)
                }
                Meter {
                    objectName: "lineInMeterR"
                    height: parent.height
                    level: lineIn.metersOff ? 0 : (lineIn.auxSendMode ? lineIn.channel.auxSendVuPostR
                                                                      : lineIn.channel.vuPostFaderR)
                }
            }

            CustomSlider {
                id: fader
                objectName: "lineInFader"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.horizontalCenterOffset: parent.width / 6
                width: 40 * scaleFactor
                height: parent.height
                orientation: Qt.Vertical
                from: 0
                to: 1
                stepSize: 0.1
                handleColor: lineIn.auxSendMode ? "#F5A623" : "#33B5E5"
                backgroundColor: "#2e414f"
                onValueChanged: {
                    if (!follow.fromModel)
                        faderPacer.moved()
                }
            }

            PacedWriter {
                id: faderPacer
                objectName: "lineInFaderPacer"
                interval: 50
                whilePressedOnly: true
                position: fader.value
                pressed: fader.pressed
                onWrite: {
                    if (lineIn.auxSendMode)
                        lineIn.channel.auxSendGain = value
                    else
                        lineIn.channel.gain = value
                }
            }
        }

        ImageButton {
            objectName: "lineInSolo"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 42 * scaleFactor
            Layout.preferredHeight: 42 * scaleFactor
            checked: lineIn.channel.solo
            backgroundImage.source: checked ? "qrc:///Icons/SoloONIcon.png" : "qrc:///Icons/SoloIcon.png"
            onClicked: lineIn.channel.solo = !lineIn.channel.solo
        }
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
