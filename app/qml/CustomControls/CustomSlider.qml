import QtQuick 2.15
import QtQuick.Controls 2.15

// A slider taken by touch (or mouse) on its handle only. Held sliders are
// counted on the mixer model; a slider that does not allow simultaneous use
// is refused while another is held, and blocks all others while it is held.
Item {
    id: control

    property alias from: slider.from
    property alias to: slider.to
    property alias value: slider.value
    property alias position: slider.position
    property alias stepSize: slider.stepSize
    property alias orientation: slider.orientation
    property alias background: slider.background
    property alias handle: slider.handle
    property bool pressed: false
    property color handleColor: "#33B5E5"
    property color backgroundColor: "#2e414f"
    property real handleWidth: slider.horizontal ? height : width
    property real handleHeight: handleWidth
    property real backgroundWidth: 5 * scaleFactor
    property bool isPanControl: false
    property real handleRadius: handleWidth / 2
    property bool enableMultiTouch: true

    signal mousePressed
    signal mouseReleased

    readonly property real handleMargin: handleWidth / 4

    function release() {
        if (pressed) {
            mixerModel.pressedSlidersCount = Math.max(0, mixerModel.pressedSlidersCount - 1)
            if (!enableMultiTouch)
                mixerModel.enableMultiTouch = true
        }
        pressed = false
        mouseReleased()
    }

    function onHandle(x, y) {
        var h = slider.handle
        return x >= h.x - handleMargin && x <= h.x + h.width + handleMargin
            && y >= h.y - handleMargin && y <= h.y + h.height + handleMargin
    }

    function moveTo(x, y) {
        var fraction = slider.horizontal ? x / width : (height - y) / height
        var v = slider.from + fraction * (slider.to - slider.from)
        slider.value = Math.max(Math.min(slider.from, slider.to), Math.min(Math.max(slider.from, slider.to), v))
    }

    onVisibleChanged: {
        if (!visible && pressed)
            release()
    }
    Component.onDestruction: {
        if (pressed)
            release()
    }

    Slider {
        id: slider
        anchors.fill: parent
        padding: 0
        // Input arrives through the touch area below, with its own rules.
        enabled: false

        background: Item {
            anchors.fill: parent

            Rectangle {
                id: track
                x: slider.horizontal ? 0 : (parent.width - width) / 2
                y: slider.horizontal ? (parent.height - height) / 2 : 0
                width: slider.horizontal ? parent.width : control.backgroundWidth
                height: slider.horizontal ? control.backgroundWidth : parent.height
                color: control.backgroundColor
            }

            Rectangle {
                visible: !control.isPanControl
                x: track.x
                y: slider.horizontal ? track.y : slider.handle.y + slider.handle.height / 2
                width: slider.horizontal ? slider.handle.x + slider.handle.width / 2 : track.width
                height: slider.horizontal ? track.height : parent.height - y
                color: control.handleColor
            }
        }

        handle: Item {
            x: slider.horizontal ? slider.visualPosition * (slider.width - width) : (slider.width - width) / 2
            y: slider.horizontal ? (slider.height - height) / 2 : slider.visualPosition * (slider.height - height)
            width: control.handleWidth
            height: control.handleHeight

            Rectangle {
                anchors.fill: parent
                radius: control.handleRadius
                color: control.handleColor
                opacity: 0.5
            }

            Rectangle {
                anchors.centerIn: parent
                width: parent.width / 2
                height: parent.height / 2
                radius: control.handleRadius / 2
                color: control.handleColor
            }
        }
    }

    MultiPointTouchArea {
        id: touchArea
        anchors.fill: parent
        anchors.margins: -control.handleMargin
        maximumTouchPoints: 1

        onPressed: {
            var point = touchPoints[0]
            var x = point.x - control.handleMargin
            var y = point.y - control.handleMargin
            if (!control.onHandle(x, y))
                return
            if (!mixerModel.enableMultiTouch || (!control.enableMultiTouch && mixerModel.pressedSlidersCount > 0))
                return
            mixerModel.pressedSlidersCount = Math.min(10, mixerModel.pressedSlidersCount + 1)
            if (!control.enableMultiTouch)
                mixerModel.enableMultiTouch = false
            control.pressed = true
            control.mousePressed()
        }
        onUpdated: {
            if (!control.pressed)
                return
            var point = touchPoints[0]
            control.moveTo(point.x - control.handleMargin, point.y - control.handleMargin)
        }
        onReleased: control.release()
        onCanceled: control.release()
        onGestureStarted: {
            if (control.pressed && !control.enableMultiTouch)
                gesture.grab()
        }
    }
}
