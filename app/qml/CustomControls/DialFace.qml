import QtQuick 2.15

// What a dial looks like at an angle (-140 to 140 degrees): the track, the
// arc up to the angle and the pointer. A display alone, cheap enough for
// every strip.
Item {
    id: face

    property real angle: -140
    property bool zoom: false

    implicitWidth: 30 * scaleFactor
    implicitHeight: implicitWidth

    Canvas {
        id: arcs
        width: face.width
        height: face.height
        rotation: -90
        readonly property real angle: face.angle
        onAngleChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            var r = height / 2 - 10
            var toRadians = Math.PI / 180
            ctx.lineCap = "round"
            ctx.strokeStyle = "#2e414f"
            ctx.lineWidth = face.zoom ? 8 : 5
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, -141 * toRadians, 141 * toRadians, false)
            ctx.stroke()
            ctx.strokeStyle = "#33b5e5"
            ctx.lineWidth = face.zoom ? 5 : 3
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, -140 * toRadians, angle * toRadians, false)
            ctx.stroke()
        }
    }

    Rectangle {
        readonly property real length: Math.max(10, Math.min(face.width, face.height) / 2.3 - 10)
        x: (face.width - width) / 2
        y: face.height / 2 - length
        width: 5
        height: length
        radius: width / 2
        color: "#33b5e5"
        transformOrigin: Item.Bottom
        rotation: face.angle
    }
}
