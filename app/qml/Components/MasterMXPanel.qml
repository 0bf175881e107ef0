import QtQuick 2.15
import "../CustomControls"
import "../controls"

// The main L/R master: mute, the two post-fader meters and the fader.
Item {
    id: panel

    readonly property var master: mixerModel.masterChModel
    readonly property bool metersLive: !mixerModel.isDisconnected && !mixerModel.inOfflineMode

    Text {
        id: title
        anchors.top: parent.top
        anchors.topMargin: 10 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        text: "MIX L/R"
        color: "#A9A9A9"
        font.pointSize: 12 * fontFactor
    }

    ImageButton {
        id: mute
        objectName: "masterMute"
        anchors.top: title.bottom
        anchors.topMargin: 10 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        width: 42 * scaleFactor
        height: 42 * scaleFactor
        checked: panel.master.mute
        backgroundImage.source: checked ? "qrc:///Icons/MuteOFFIcon.png" : "qrc:///Icons/MuteONIcon.png"
        onClicked: panel.master.mute = !panel.master.mute
    }

    // The master's preset, stepped with the pane's arrows; tall enough for
    // its name to stand clear of the arrows in a narrow column.
    Item {
        id: presetHolder
        anchors.top: mute.bottom
        anchors.topMargin: 10 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 20 * scaleFactor, 120 * scaleFactor)
        height: 90 * scaleFactor

        PresetPane {
            objectName: "masterPresetPane"
            model: panel.master
            labelPixelSize: 16 * fontFactor
        }
    }

    Row {
        anchors.top: presetHolder.bottom
        anchors.topMargin: 15 * scaleFactor
        anchors.bottom: label.top
        anchors.bottomMargin: 10 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6 * scaleFactor

        LabelledMeter {
            objectName: "masterMeterL"
            height: parent.height
            label: "L"
            level: panel.metersLive ? panel.master.vuPostFaderL : 0
        }

        LabelledMeter {
            objectName: "masterMeterR"
            height: parent.height
            label: "R"
            level: panel.metersLive ? panel.master.vuPostFaderR : 0
        }

        PacedFader {
            objectName: "masterFader"
            width: 40 * scaleFactor
            height: parent.height
            handleColor: "#FF766B"
            backgroundColor: "#2e414f"
            modelValue: panel.master.gain
            paceInterval: 50
            onWrite: panel.master.gain = value
        }
    }

    // A LanBus line typed by hand, for trying the mixer's LanBus side; it is
    // never shown.
    Row {
        objectName: "lanbusTest"
        anchors.bottom: label.top
        anchors.horizontalCenter: parent.horizontalCenter
        visible: false

        TextInput {
            id: lanbusText
            objectName: "lanbusTestText"
            width: 80 * scaleFactor
            color: "white"
        }

        MasterModeButton {
            objectName: "lanbusTestButton"
            text: "LanBus"
            onClicked: mixerModel.sendLanbusMessage(lanbusText.text)
        }
    }

    Text {
        id: label
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Master"
        color: "#A9A9A9"
        font.pointSize: 12 * fontFactor
    }
}
