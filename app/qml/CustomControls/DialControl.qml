import QtQuick 2.15
import QtQuick.Controls 2.15

// A rotary dial turned by dragging up and down, one step per stepSize of its
// height. It takes no press while another slider, dial or pan control is held.
Dial {
    id: dial

    property bool mousePressed: false
    property bool zoom: false

    implicitWidth: 30 * scaleFactor
    implicitHeight: implicitWidth
    // The dial that is being dragged stays enabled, or its own press would
    // end the drag.
    enabled: mixerModel.pressedSlidersCount <= 0 || mousePressed
    inputMode: Dial.Vertical

    background: Canvas {
        id: arcs
        width: dial.width
        height: dial.height
        rotation: -90
        readonly property real angle: dial.angle
        onAngleChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            var r = height / 2 - 10
            var toRadians = Math.PI / 180
            ctx.lineCap = "round"
            ctx.strokeStyle = "#2e414f"
            ctx.lineWidth = dial.zoom ? 8 : 5
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, -141 * toRadians, 141 * toRadians, false)
            ctx.stroke()
            ctx.strokeStyle = "#33b5e5"
            ctx.lineWidth = dial.zoom ? 5 : 3
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, -140 * toRadians, angle * toRadians, false)
            ctx.stroke()
        }
    }

    handle: Rectangle {
        readonly property real length: Math.max(10, Math.min(dial.width, dial.height) / 2.3 - 10)
        x: (dial.width - width) / 2
        y: dial.height / 2 - length
        width: 5
        height: length
        radius: width / 2
        color: "#33b5e5"
        transformOrigin: Item.Bottom
        rotation: dial.angle
    }

    MouseArea {
        anchors.fill: parent
        preventStealing: true
        property real lastY: 0

        onPressed: {
            mixerModel.pressedSlidersCount = Math.min(10, mixerModel.pressedSlidersCount + 1)
            dial.mousePressed = true
            lastY = mouse.y
        }
        onPositionChanged: {
            if (dial.opacity <= 0)
                return
            var step = dial.height * dial.stepSize
            if (step <= 0)
                return
            var steps = Math.floor(Math.abs(mouse.y - lastY) / step)
            if (steps < 1)
                return
            for (var i = 0; i < steps; ++i) {
                if (mouse.y > lastY)
                    dial.decrease()
                else
                    dial.increase()
            }
            lastY = mouse.y
        }
        onReleased: {
            mixerModel.pressedSlidersCount = Math.max(0, mixerModel.pressedSlidersCount - 1)
            dial.mousePressed = false
        }
    }
}
