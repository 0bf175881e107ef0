import QtQuick 2.15

// One saved system in the "My Systems" grid; row 0 is the "Create New
// System" tile, drawn as a dotted frame.
Item {
    id: tile

    property int row: -1
    property string name
    property string systemType
    property string date
    property bool isCurrentSystem: false
    property bool isGridCurrent: false
    readonly property bool isCreateTile: row === 0
    readonly property color textColor: enabled ? "white" : "#888888"

    signal clicked

    width: 220 * scaleFactor
    height: 180 * scaleFactor

    Rectangle {
        id: face
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30 * scaleFactor
        color: !tile.enabled ? Qt.darker("#113337", 1.5)
             : tile.isCreateTile ? "transparent"
             : tile.isCurrentSystem ? Qt.lighter("#113337", 1.5)
             : "#113337"
        border.width: tile.isGridCurrent ? 2 : 0
        border.color: Qt.lighter("#113337", 4)

        DottedBorder {
            anchors.fill: parent
            visible: tile.isCreateTile
        }

        Text {
            anchors.centerIn: parent
            width: parent.width - 20 * scaleFactor
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: tile.name
            textFormat: Text.PlainText
            color: tile.textColor
            font.family: "Helvetica"
            font.pixelSize: (tile.isCreateTile && area.pressed ? 18 : 16) * fontFactor
        }

        Text {
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8 * scaleFactor
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 20 * scaleFactor
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: tile.systemType
            textFormat: Text.PlainText
            color: tile.textColor
            font.family: "Helvetica"
            font.pixelSize: 12 * fontFactor
        }

        MouseArea {
            id: area
            anchors.fill: parent
            onClicked: tile.clicked()
        }
    }

    Text {
        anchors.top: face.bottom
        anchors.topMargin: 6 * scaleFactor
        anchors.left: face.left
        visible: !tile.isCreateTile
        text: tile.date
        textFormat: Text.PlainText
        color: tile.textColor
        font.family: "Helvetica"
        font.pixelSize: 12 * fontFactor
    }
}
