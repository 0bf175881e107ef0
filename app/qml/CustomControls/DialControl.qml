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

    background: DialFace {
        width: dial.width
        height: dial.height
        angle: dial.angle
        zoom: dial.zoom
    }

    handle: null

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
