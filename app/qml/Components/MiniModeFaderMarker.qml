import QtQuick 2.15

// Where a fader stands, drawn over a compact tile's meters: a line ending in
// a dot, at the value's height. Nothing here moves a fader.
Item {
    id: marker

    property real value: 0
    property real markerWidth: 55 * scaleFactor
    property real markerHeight: 15 * scaleFactor
    property color markerColor: "#33B5E5"

    width: markerWidth

    Item {
        objectName: "markerShape"
        width: marker.width
        height: marker.markerHeight
        y: (1 - Math.max(0, Math.min(1, marker.value))) * marker.height - height / 2

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            x: 0
            width: parent.width - 12 * scaleFactor
            height: 4 * scaleFactor
            color: marker.markerColor
        }

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            x: parent.width - 12 * scaleFactor
            width: 12 * scaleFactor
            height: width
            radius: width / 2
            color: marker.markerColor
        }
    }
}
