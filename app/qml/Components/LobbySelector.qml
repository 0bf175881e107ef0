import QtQuick 2.15
import "../CustomControls"

// One column of the lobby's selectors: a heading, an explanation and, at the
// bottom, a list of four visible rows between an up and a down arrow.
Item {
    id: column

    property alias heading: headingText
    property alias description: descriptionText
    property alias list: listView
    property alias model: listView.model
    property alias delegate: listView.delegate
    property alias currentIndex: listView.currentIndex
    property bool arrowsEnabled: true
    readonly property real rowHeight: (listView.height - 3 * listView.spacing) / 4

    // A row was chosen by a click or an arrow.
    signal rowChosen(int row)

    function choose(row) {
        if (row < 0 || row >= listView.count)
            return
        listView.currentIndex = row
        rowChosen(row)
    }

    width: 305 * scaleFactor

    Text {
        id: headingText
        textFormat: Text.PlainText
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        color: "white"
        font.family: "Helvetica"
        font.pixelSize: 18 * fontFactor
        horizontalAlignment: Text.AlignHCenter
    }

    Text {
        id: descriptionText
        textFormat: Text.PlainText
        anchors.top: headingText.bottom
        anchors.topMargin: 10 * scaleFactor
        anchors.left: parent.left
        anchors.right: parent.right
        color: "#717374"
        font.family: "Helvetica"
        font.pixelSize: 14 * fontFactor
        wrapMode: Text.Wrap
    }

    Item {
        id: selector
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // 281 high unless the explanation above needs the room.
        height: Math.min(281 * scaleFactor, column.height - descriptionText.y - descriptionText.height
                         - 10 * scaleFactor)

        ImageButton {
            id: upArrow
            objectName: "upArrow"
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            width: 19 * scaleFactor
            height: 11 * scaleFactor
            enabled: column.arrowsEnabled
            opacity: enabled ? 1 : 0.4
            backgroundImage.source: "qrc:///Icons/UpArrow.png"
            onClicked: column.choose(listView.currentIndex - 1)
        }

        ListView {
            id: listView
            anchors.top: upArrow.bottom
            anchors.bottom: downArrow.top
            anchors.margins: 8 * scaleFactor
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 2 * scaleFactor
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            highlightFollowsCurrentItem: true
        }

        ImageButton {
            id: downArrow
            objectName: "downArrow"
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: 19 * scaleFactor
            height: 11 * scaleFactor
            enabled: column.arrowsEnabled
            opacity: enabled ? 1 : 0.4
            backgroundImage.source: "qrc:///Icons/DownArrow.png"
            onClicked: column.choose(listView.currentIndex + 1)
        }
    }
}
