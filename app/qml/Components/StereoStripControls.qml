import QtQuick 2.15
import QtQml 2.15
import QtQuick.Layouts 1.15
import "../CustomControls"

// The controls column of a stereo strip (line input, player), top to bottom:
// label, the owner's buttons, pre/post or balance, mute, both meters beside
// the fader, solo. In aux-send mode fader, mute and meters work on the
// selected aux send.
ColumnLayout {
    id: controls

    // The strip's object: gain, pan, mute, solo, vuPostFaderL/R and their
    // aux-send counterparts.
    property QtObject channel
    // Names the controls for tests and the screenshot walk: prefix + "Fader"...
    property string namePrefix
    property alias label: label.text
    // Fills the space under the label.
    property alias buttons: buttonsSlot.sourceComponent
    property alias fader: fader
    property alias faderInterval: fader.paceInterval
    readonly property bool auxSendMode: mixerModel.auxSendMode
    readonly property bool metersOff: mixerModel.isDisconnected || mixerModel.inOfflineMode

    width: 137 * scaleFactor
    spacing: 12 * scaleFactor

    ChannelLabel {
        id: label
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 95 * scaleFactor
        Layout.preferredHeight: height
        width: 95 * scaleFactor
    }

    Loader {
        id: buttonsSlot
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredHeight: 122 * scaleFactor
        Layout.preferredWidth: item ? item.width : 0
    }

    ToggleButton {
        id: prePost
        objectName: controls.namePrefix + "PrePost"
        Layout.alignment: Qt.AlignHCenter
        visible: controls.auxSendMode
        textUnChecked: "Pre"
        textChecked: "Post"
        colorChecked: "#50E3C2"
        colorUnChecked: "#50E3C2"
        checked: controls.channel.auxSendPrePost
        onClicked: controls.channel.auxSendPrePost = !checked
    }

    // The control names itself, where a mono strip's reads "Pan".
    Column {
        Layout.alignment: Qt.AlignHCenter
        visible: !controls.auxSendMode
        PanZoom {
            objectName: controls.namePrefix + "Balance"
            label: "Balance"
            from: 0
            to: 1
            stepSize: 0.01
            value: controls.channel.pan
            onValueChanged: {
                if (value !== controls.channel.pan)
                    controls.channel.pan = value
            }
        }
    }

    ImageButton {
        objectName: controls.namePrefix + "Mute"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 42 * scaleFactor
        Layout.preferredHeight: 50 * scaleFactor
        checked: controls.auxSendMode ? controls.channel.auxSendMute : controls.channel.mute
        backgroundImage.source: checked ? "qrc:///Icons/MuteOFFIcon.png" : "qrc:///Icons/MuteONIcon.png"
        onClicked: {
            if (controls.auxSendMode)
                controls.channel.auxSendMute = !controls.channel.auxSendMute
            else
                controls.channel.mute = !controls.channel.mute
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
                objectName: controls.namePrefix + "MeterL"
                height: parent.height
                level: controls.metersOff ? 0 : (controls.auxSendMode ? controls.channel.auxSendVuPostL
                                                                      : controls.channel.vuPostFaderL)
            }
            Meter {
                objectName: controls.namePrefix + "MeterR"
                height: parent.height
                level: controls.metersOff ? 0 : (controls.auxSendMode ? controls.channel.auxSendVuPostR
                                                                      : controls.channel.vuPostFaderR)
            }
        }

        PacedFader {
            id: fader
            objectName: controls.namePrefix + "Fader"
            pacer.objectName: controls.namePrefix + "FaderPacer"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.horizontalCenterOffset: parent.width / 6
            width: 40 * scaleFactor
            height: parent.height
            handleColor: controls.auxSendMode ? "#F5A623" : "#33B5E5"
            modelValue: controls.auxSendMode ? controls.channel.auxSendGain : controls.channel.gain
            onWrite: {
                if (controls.auxSendMode)
                    controls.channel.auxSendGain = value
                else
                    controls.channel.gain = value
            }
        }
    }

    ImageButton {
        objectName: controls.namePrefix + "Solo"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 42 * scaleFactor
        Layout.preferredHeight: 42 * scaleFactor
        checked: controls.channel.solo
        backgroundImage.source: checked ? "qrc:///Icons/SoloONIcon.png" : "qrc:///Icons/SoloIcon.png"
        onClicked: controls.channel.solo = !controls.channel.solo
    }
}
