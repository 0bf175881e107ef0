import QtQuick 2.15
import QvControls 1.0
import "../controls"

// A master strip of the earlier design for the whole system, the mains or
// the subwoofers: two meters, the fader and a preset pane.
Rectangle {
    id: root

    property int channelType: QmlEnums.System
    readonly property string titleText: channelType === QmlEnums.Mains ? "MAINS"
                                        : channelType === QmlEnums.Subs ? "SUBS" : "SYSTEM"

    color: "#0B1C28"
    implicitWidth: 157 * scaleFactor
    implicitHeight: 700 * scaleFactor

    Text {
        id: title
        objectName: "masterTitle"
        anchors.top: parent.top
        anchors.topMargin: 8 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.titleText
        textFormat: Text.PlainText
        color: "white"
        font.pointSize: 12 * fontFactor
        font.bold: true
    }
    Item {
        id: presetPane
        anchors.top: title.bottom
        anchors.topMargin: 8 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 20 * scaleFactor
        height: 60 * scaleFactor

        // A loudspeaker master has no preset list: the pane shows "PRESET".
        PresetPane {
            objectName: "presetPane"
        }
    }
    Item {
        anchors.top: presetPane.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        SignalGainControl {
            objectName: "masterGain"
            isLR: true
            groupType: root.channelType === QmlEnums.Mains ? QmlEnums.MainsLR
                       : root.channelType === QmlEnums.Subs ? QmlEnums.SubsLR : QmlEnums.SystemGroup
        }
    }
}
