import QtQuick 2.15

// Scrolls a horizontal strip list with the mouse wheel: a list scrolls only
// along its own direction, and most wheels turn the other way. A control
// under the pointer that takes the wheel itself keeps it.
WheelHandler {
    property ListView list
    // How far a notch moves the list: about a strip.
    readonly property real notch: 140 * scaleFactor

    enabled: list !== null && list.interactive
    acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
    target: null
    onWheel: {
        var delta = event.pixelDelta.x !== 0 || event.pixelDelta.y !== 0
                ? (Math.abs(event.pixelDelta.x) > Math.abs(event.pixelDelta.y) ? event.pixelDelta.x : event.pixelDelta.y)
                : (Math.abs(event.angleDelta.x) > Math.abs(event.angleDelta.y) ? event.angleDelta.x
                                                                                 : event.angleDelta.y) / 120 * notch
        var end = list.originX + Math.max(0, list.contentWidth - list.width)
        list.contentX = Math.max(list.originX, Math.min(end, list.contentX - delta))
        event.accepted = true
    }
}
