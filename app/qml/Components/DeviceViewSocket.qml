import QtQuick 2.15

// One socket of the device view: its image, the selection ring, the
// highlight that fades in and out while discovery runs, a caption and for
// inputs the number below.
Item {
    id: socket

    property var output: null
    property alias source: image.source
    property string caption
    property string number
    property bool selected: false
    property bool highlighted: false

    signal clicked

    width: 90 * scaleFactor
    height: image.height + captionText.height + (number.length > 0 ? numberText.height : 0) + 8 * scaleFactor

    Item {
        id: plate
        anchors.horizontalCenter: parent.horizontalCenter
        width: 64 * scaleFactor
        height: width

        Image {
            id: highlight
            anchors.centerIn: parent
            width: parent.width * 1.3
            height: width
            source: "qrc:///Icons/Icon_IOHilight.png"
            sourceSize.width: width
            sourceSize.height: height
            opacity: socket.highlighted ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 250 } }
        }
        Image {
            id: image
            anchors.fill: parent
            sourceSize.width: width
            sourceSize.height: height
        }
        Image {
            anchors.centerIn: parent
            width: parent.width * 1.2
            height: width
            visible: socket.selected
            source: "qrc:///Icons/Icon_IOSelection.png"
            sourceSize.width: width
            sourceSize.height: height
        }
    }
    Text {
        id: captionText
        anchors.top: plate.bottom
        anchors.topMargin: 4 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: socket.caption
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 14 * scaleFactor
        font.family: "Helvetica"
    }
    Text {
        id: numberText
        anchors.top: captionText.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        visible: socket.number.length > 0
        text: socket.number
        textFormat: Text.PlainText
        color: "#A0A0A0"
        font.pixelSize: 13 * scaleFactor
        font.family: "Helvetica"
    }
    MouseArea {
        anchors.fill: parent
        onClicked: socket.clicked()
    }
}
