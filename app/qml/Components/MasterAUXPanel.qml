import QtQuick 2.15
import "../CustomControls"

// The master of one aux bus: mute, solo, its meter and its fader.
Item {
    id: panel

    property int auxIndex: -1
    readonly property var strip: auxIndex === -1 ? null : masterAux.auxChannelAt(auxIndex)
    readonly property bool metersLive: !mixerModel.isDisconnected && !mixerModel.inOfflineMode

    Text {
        id: title
        anchors.top: parent.top
        anchors.topMargin: 10 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        text: "AUX"
        color: "#A9A9A9"
        font.pointSize: 12 * fontFactor
    }

    Row {
        id: buttons
        anchors.top: title.bottom
        anchors.topMargin: 10 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6 * scaleFactor

        ImageButton {
            objectName: "auxMute"
            width: 42 * scaleFactor
            height: 42 * scaleFactor
            enabled: panel.strip !== null
            checked: panel.strip ? panel.strip.mute : false
            backgroundImage.source: checked ? "qrc:///Icons/MuteOFFIcon.png" : "qrc:///Icons/MuteONIcon.png"
            onClicked: panel.strip.mute = !panel.strip.mute
        }

        ImageButton {
            objectName: "auxSolo"
            width: 42 * scaleFactor
            height: 42 * scaleFactor
            enabled: panel.strip !== null
            checked: panel.strip ? panel.strip.solo : false
            backgroundImage.source: checked ? "qrc:///Icons/SoloONIcon.png" : "qrc:///Icons/SoloIcon.png"
            onClicked: panel.strip.solo = !panel.strip.solo
        }
    }

    Row {
        anchors.top: buttons.bottom
        anchors.topMargin: 15 * scaleFactor
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10 * scaleFactor

        LabelledMeter {
            objectName: "auxMeter"
            height: parent.height
            level: panel.strip && panel.metersLive ? panel.strip.vuPostFader : 0
        }

        PacedFader {
            objectName: "auxFader"
            width: 40 * scaleFactor
            height: parent.height
            enabled: panel.strip !== null
            handleColor: "#F5A623"
            modelValue: panel.strip ? panel.strip.gain : 0
            paceInterval: 20
            onWrite: panel.strip.gain = value
        }
    }
}
