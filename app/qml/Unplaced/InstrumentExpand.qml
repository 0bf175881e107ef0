import QtQuick 2.15

// The earlier instrument strips' expand arrow: a triangle pointing right
// while closed and down while open; a click flips it.
Item {
    id: arrow

    property bool expanded: false
    property color color: "#50E3C2"

    signal clicked

    implicitWidth: 20 * scaleFactor
    implicitHeight: 20 * scaleFactor

    Canvas {
        id: canvas
        anchors.fill: parent
        rotation: arrow.expanded ? 90 : 0
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.fillStyle = arrow.color
            ctx.beginPath()
            ctx.moveTo(width * 0.25, height * 0.15)
            ctx.lineTo(width * 0.85, height * 0.5)
            ctx.lineTo(width * 0.25, height * 0.85)
            ctx.closePath()
            ctx.fill()
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: {
            arrow.expanded = !arrow.expanded
            arrow.clicked()
        }
    }
}
