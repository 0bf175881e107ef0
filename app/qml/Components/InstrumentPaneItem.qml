import QtQuick 2.15

// A tile of the earlier instrument pane: an instrument family's picture and
// its title, framed while its menu is open.
Item {
    id: tile

    property string title
    property alias imageSource: picture.source
    property bool selected: false

    signal clicked

    implicitWidth: 180 * scaleFactor
    implicitHeight: 70 * scaleFactor

    Rectangle {
        anchors.fill: parent
        radius: 6 * scaleFactor
        color: "#101b20"
        border.color: tile.selected ? "#50E3C2" : "#276580"
        border.width: tile.selected ? 2 : 1
    }

    Image {
        id: picture
        anchors.left: parent.left
        anchors.leftMargin: 8 * scaleFactor
        anchors.verticalCenter: parent.verticalCenter
        width: parent.height - 16 * scaleFactor
        height: width
        fillMode: Image.PreserveAspectFit
    }

    Text {
        anchors.left: picture.right
        anchors.leftMargin: 8 * scaleFactor
        anchors.right: parent.right
        anchors.rightMargin: 4 * scaleFactor
        anchors.verticalCenter: parent.verticalCenter
        text: tile.title
        textFormat: Text.PlainText
        color: "white"
        font.pointSize: 12 * fontFactor
        wrapMode: Text.WordWrap
    }

    MouseArea {
        anchors.fill: parent
        onClicked: tile.clicked()
    }
}
