import QtQuick 2.15

// The preset button above a strip's dynamics pages: the chosen preset's name
// and an arrow that turns while the list is open. A click toggles the list.
Rectangle {
    id: button

    property alias text: name.text
    property bool listOpen: false
    property alias arrow: arrow

    signal clicked

    width: 200 * scaleFactor
    height: 40 * scaleFactor
    color: "#071c28"
    radius: 5

    Text {
        id: name
        textFormat: Text.PlainText
        anchors.left: parent.left
        anchors.leftMargin: 10 * scaleFactor
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 40 * scaleFactor
        color: "#9B9B9B"
        font.pointSize: 16 * fontFactor
        elide: Text.ElideRight
    }

    Image {
        id: arrow
        anchors.right: parent.right
        anchors.rightMargin: 10 * scaleFactor
        anchors.verticalCenter: parent.verticalCenter
        width: 16 * scaleFactor
        height: 10 * scaleFactor
        source: "qrc:///Icons/Path.png"
        rotation: button.listOpen ? 180 : 0
    }

    MouseArea {
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
