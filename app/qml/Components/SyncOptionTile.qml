import QtQuick 2.15

// One way for the application's and the mixer's settings to meet: a round
// check button, an image and a text on a dark tile; a click anywhere on the
// tile chooses it.
Rectangle {
    id: tile
    property bool chosen: false
    property alias image: picture.source
    property alias text: caption.text
    signal choose

    width: 290 * scaleFactor
    height: 270 * scaleFactor
    color: "#101b20"

    Rectangle {
        objectName: "checkButton"
        x: 12 * scaleFactor
        y: 12 * scaleFactor
        width: 28 * scaleFactor
        height: width
        radius: width / 2
        color: tile.chosen ? "#70FAE0" : "transparent"
        border.color: tile.chosen ? "#70FAE0" : "#9b9b9b"
        border.width: 2

        Text {
            anchors.centerIn: parent
            visible: tile.chosen
            text: "\u2713"
            color: "#101b20"
            font.pointSize: 14 * fontFactor
            font.bold: true
        }
    }

    Image {
        id: picture
        anchors.horizontalCenter: parent.horizontalCenter
        y: 50 * scaleFactor
        width: 100 * scaleFactor
        height: 100 * scaleFactor
        fillMode: Image.PreserveAspectFit
    }

    Text {
        id: caption
        textFormat: Text.PlainText
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: picture.bottom
        anchors.topMargin: 20 * scaleFactor
        horizontalAlignment: Text.AlignHCenter
        color: "white"
        font.pointSize: 16 * fontFactor
    }

    MouseArea {
        anchors.fill: parent
        onClicked: tile.choose()
    }
}
