import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../CustomControls"

// The master strip of a mixer group: the members' levels, group mute and
// solo, and the group fader.
Rectangle {
    id: master

    property QtObject group: groupModel
    property bool expanded: false
    property alias fader: groupFader
    property alias faderInterval: faderPacer.interval
    property alias muteButton: muteButton
    property alias soloButton: soloButton
    readonly property bool faderPressed: groupFader.pressed
    readonly property bool metersOff: mixerModel.isDisconnected || mixerModel.inOfflineMode
    property real lastPosition: 0

    signal groupMasterFaderPositionDelta(real delta)
    signal groupMasterFaderPosition(real position)

    width: (expanded ? 180 : 155) * scaleFactor
    radius: 20
    color: Qt.rgba(0, 0, 0, expanded ? 0.7 : 0.4)

    QtObject {
        id: follow
        property bool fromModel: false
        function show(value) {
            fromModel = true
            groupFader.value = value
            master.lastPosition = value
            fromModel = false
        }
    }

    Component.onCompleted: follow.show(group.vcaFader)

    // The group's own value is shown, never written back.
    Connections {
        target: master.group
        function onVcaFaderChanged() {
            if (!groupFader.pressed)
                follow.show(master.group.vcaFader)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8 * scaleFactor
        spacing: 10 * scaleFactor

        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 20 * scaleFactor
            Layout.preferredHeight: 10 * scaleFactor
            source: "qrc:///Icons/Icon_Drag.png"
            fillMode: Image.PreserveAspectFit
        }

        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 40 * scaleFactor
            Layout.preferredHeight: 40 * scaleFactor
            source: master.expanded ? "qrc:///Icons/Icon_GroupInactive.png" : "qrc:///Icons/Icon_Group.png"
            fillMode: Image.PreserveAspectFit
        }

        Text {
            Layout.alignment: Qt.AlignHCenter
            visible: !master.expanded
            text: "Group"
            color: "white"
            font.pointSize: 16 * fontFactor
        }

        Column {
            objectName: "memberMeters"
            Layout.fillWidth: true
            visible: !master.expanded
            spacing: 4 * scaleFactor
            Repeater {
                model: master.expanded ? null : master.group
                MicroChannelMeter {
                    text: "CH " + (mixerChannel.channelIndex + 1)
                    meter.level: master.metersOff ? 0 : mixerChannel.vuPostFader
                }
            }
        }

        Grid {
            objectName: "memberLabels"
            Layout.alignment: Qt.AlignHCenter
            visible: master.expanded
            columns: 2
            spacing: 4 * scaleFactor
            Repeater {
                model: master.expanded ? master.group : null
                ChannelLabel {
                    text: "CH " + (mixerChannel.channelIndex + 1)
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 10 * scaleFactor

            ImageButton {
                id: muteButton
                objectName: "groupMute"
                Layout.preferredWidth: 42 * scaleFactor
                Layout.preferredHeight: 42 * scaleFactor
                checked: master.group.mute
                backgroundImage.source: checked ? "qrc:///Icons/MuteOFFIcon.png" : "qrc:///Icons/MuteONIcon.png"
                onClicked: master.group.mute = !master.group.mute
            }

            ImageButton {
                id: soloButton
                objectName: "groupSolo"
                Layout.preferredWidth: 42 * scaleFactor
                Layout.preferredHeight: 42 * scaleFactor
                checked: master.group.solo
                backgroundImage.source: checked ? "qrc:///Icons/SoloONIcon.png" : "qrc:///Icons/SoloIcon.png"
                onClicked: master.group.solo = !master.group.solo
            }
        }

        CustomSlider {
            id: groupFader
            objectName: "groupFader"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 40 * scaleFactor
            Layout.fillHeight: true
            Layout.minimumHeight: 50 * scaleFactor
            orientation: Qt.Vertical
            from: 0
            to: 1
            stepSize: 0.1
            onValueChanged: {
                if (!follow.fromModel)
                    faderPacer.moved()
            }
            onMousePressed: master.group.vcaPressed = true
            onMouseReleased: master.group.vcaPressed = false
        }

        PacedWriter {
            id: faderPacer
            objectName: "groupFaderPacer"
            interval: 100
            position: groupFader.value
            pressed: groupFader.pressed
            onWrite: {
                master.group.vcaFader = value
                master.groupMasterFaderPositionDelta(value - master.lastPosition)
                master.groupMasterFaderPosition(value)
                master.lastPosition = value
            }
        }
    }
}
