import QtQuick 2.15

// The loudspeaker strip's page buttons share this look: a hint on top while
// the button cannot act, a picture and a label. A press anywhere reports
// btnClicked; the owner decides what it opens.
Rectangle {
    id: root

    property bool buttonUp: true
    // Whether the button can act now; the owner binds its condition.
    property bool active: false
    property alias hintText: hint.text
    property alias labelText: label.text
    default property alias picture: pictureArea.data

    signal btnClicked

    color: "#192835"
    radius: 8 * scaleFactor
    border.width: 2 * scaleFactor
    border.color: active ? "#32B5E4" : "transparent"
    implicitWidth: 110 * scaleFactor
    implicitHeight: 110 * scaleFactor

    Text {
        id: hint
        objectName: "hintText"
        textFormat: Text.PlainText
        anchors.top: parent.top
        anchors.topMargin: 4 * scaleFactor
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 4 * scaleFactor
        visible: !root.active
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: "#9B9B9B"
        font.pointSize: 7 * fontFactor
    }

    Item {
        id: pictureArea
        anchors.centerIn: parent
        width: parent.width * 0.6
        height: parent.height * 0.35
    }

    Text {
        id: label
        objectName: "labelText"
        textFormat: Text.PlainText
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        color: root.active ? "white" : "#9B9B9B"
        font.pointSize: 11 * fontFactor
        font.bold: true
    }

    MouseArea {
        anchors.fill: parent
        onPressed: root.btnClicked()
    }
}
