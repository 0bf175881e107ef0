import QtQuick 2.15

// What a pan control looks like at a position (0 left, 1 right): its label,
// the track with a line from the centre to the handle, and the side marks.
// A display alone, cheap enough for every strip.
Item {
    id: face

    property real position: 0.5
    property bool zoom: false
    property color backgroundColor: "#2e414f"
    property color handleColor: "#33b5e5"
    property color leftFillColor: "#33b5e5"
    property color rightFillColor: "#33b5e5"
    property string leftString: "L"
    property string rightString: "R"
    property string label: "Pan"

    width: (zoom ? 129 : 75) * scaleFactor
    height: (zoom ? 70 : 52) * scaleFactor

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        text: face.label
        textFormat: Text.PlainText
        font.pointSize: 16 * fontFactor
        color: face.zoom ? "white" : "#657280"
    }

    Item {
        id: bar
        y: (face.zoom ? 35 : 30) * scaleFactor
        width: face.width
        height: handle.height

        Rectangle {
            id: track
            width: bar.width
            height: (face.zoom ? 10 : 5) * scaleFactor
            anchors.verticalCenter: parent.verticalCenter
            color: face.backgroundColor
        }

        Rectangle {
            readonly property real handleCentre: handle.x + handle.width / 2
            x: Math.min(handleCentre, track.width / 2)
            width: Math.abs(handleCentre - track.width / 2)
            height: face.zoom ? 5 : 3
            anchors.verticalCenter: parent.verticalCenter
            color: handleCentre < track.width / 2 ? face.leftFillColor : face.rightFillColor
        }

        Rectangle {
            id: handle
            objectName: "panHandle"
            x: face.position * (bar.width - width)
            width: (face.zoom ? 10 : 6) * scaleFactor
            height: (face.zoom ? 44 : 21) * scaleFactor
            radius: 5
            color: face.handleColor
        }
    }

    Text {
        anchors.left: parent.left
        anchors.top: bar.bottom
        text: face.leftString
        textFormat: Text.PlainText
        font.pointSize: 12 * fontFactor
        color: "#657280"
    }

    Text {
        anchors.right: parent.right
        anchors.top: bar.bottom
        text: face.rightString
        textFormat: Text.PlainText
        font.pointSize: 12 * fontFactor
        color: "#657280"
    }
}
