import QtQuick 2.15

// Opens a channel's dynamics: its caption, a gate dot lit while the gate is
// closed, and the compressor's gain reduction as a bar.
Rectangle {
    id: root

    property var dynModel: null
    readonly property bool gateClosed: dynModel ? dynModel.gated : false
    readonly property real reduction: dynModel ? dynModel.gainReduction : 0

    signal btnClicked

    implicitWidth: 110 * scaleFactor
    implicitHeight: 44 * scaleFactor
    radius: 6 * scaleFactor
    color: "#192835"
    border.color: "#32B5E4"

    Text {
        objectName: "dynamicsCaption"
        anchors.top: parent.top
        anchors.topMargin: 4 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        text: "DYNAMICS"
        color: "white"
        font.pointSize: 9 * fontFactor
    }
    Rectangle {
        objectName: "gateDot"
        anchors.left: parent.left
        anchors.leftMargin: 8 * scaleFactor
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8 * scaleFactor
        width: 8 * scaleFactor
        height: width
        radius: width / 2
        color: root.gateClosed ? "#6EA62A" : "#2E414F"
    }
    Rectangle {
        anchors.left: parent.left
        anchors.leftMargin: 24 * scaleFactor
        anchors.right: parent.right
        anchors.rightMargin: 8 * scaleFactor
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 9 * scaleFactor
        height: 6 * scaleFactor
        color: "#2E414F"
        Rectangle {
            objectName: "reductionBar"
            anchors.right: parent.right
            height: parent.height
            width: parent.width * Math.max(0, Math.min(1, root.reduction))
            color: "#FFB400"
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.btnClicked()
    }
}
