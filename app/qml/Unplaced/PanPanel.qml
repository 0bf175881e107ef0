import QtQuick 2.15
import "../controls"

// A channel's pan of the earlier strip design: a centre-referenced fader
// and how far left or right it sends.
Rectangle {
    id: root

    property var channel: appState.selectedChannel
    readonly property real pan: channel ? channel.pan : 0.5
    readonly property string readout: (pan < 0.5 ? "LEFT " : "RIGHT ") + Math.round(Math.abs((pan - 0.5) * 200))

    color: "#071623"
    implicitWidth: 300 * scaleFactor
    implicitHeight: 90 * scaleFactor

    Text {
        objectName: "panReadout"
        anchors.top: parent.top
        anchors.topMargin: 8 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.readout
        textFormat: Text.PlainText
        color: "#32B5E4"
        font.pointSize: 12 * fontFactor
    }
    Fader {
        id: panFader
        objectName: "panFader"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10 * scaleFactor
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16 * scaleFactor
        height: 30 * scaleFactor
        orientation: 1
        refToCenter: true
        normExternalVal: root.pan
        onNormInternalValChanged: {
            if (root.channel)
                root.channel.pan = normInternalVal
        }
    }
}
