import QtQuick 2.15
import QvControls 1.0
import "../controls"

// One aux master strip of the earlier design: its name, the loudspeaker on
// the output, and its gain strip.
Rectangle {
    id: root

    property var auxModel: null
    readonly property string auxName: auxModel ? "AUX " + (auxModel.auxIndex + 1) : "AUX"

    color: "#0B1C28"
    implicitWidth: 120 * scaleFactor
    implicitHeight: 600 * scaleFactor

    Text {
        id: title
        objectName: "auxTitle"
        anchors.top: parent.top
        anchors.topMargin: 6 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.auxName
        textFormat: Text.PlainText
        color: "white"
        font.pointSize: 11 * fontFactor
        font.bold: true
    }
    Text {
        id: speakerName
        objectName: "auxSpeaker"
        anchors.top: title.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: root.auxModel && root.auxModel.speakerConnected ? root.auxModel.connectedSpeakerName : ""
        textFormat: Text.PlainText
        color: "#9B9B9B"
        font.pointSize: 9 * fontFactor
    }
    Item {
        anchors.top: speakerName.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        SignalGainControl {
            objectName: "auxGain"
            // An aux output, not a loudspeaker: its mute is the mixer's.
            groupType: QmlEnums.None
            grpmodel: null
            speaker: null
            mutedExternal: root.auxModel ? root.auxModel.mute : false
        }
    }
}
