import QtQuick 2.15
import QvControls 1.0

// A drawn fader. Dragging reports normInternalVal; the handle is placed only
// by normExternalVal, which the owner writes when the device reports the
// value (in mixer mode the fader writes it itself), so a loudspeaker that
// refuses a value never leaves the handle somewhere it did not go.
Rectangle {
    id: fader

    property int orientation: 0
    property real handleWidth: 20 * scaleFactor
    property real handleHeight: 20 * scaleFactor
    property bool isBypassed: false
    property color handleColor: isBypassed ? Qt.darker("#33B5E5") : "#33B5E5"
    property color handleBorderColor: isBypassed ? QmlColors.darkBlue : QmlColors.lightBlue
    property color slotBackground: "black"
    property color travelColor: isBypassed ? Qt.darker("#33B5E5") : "#33B5E5"
    property bool showHandleTravel: true
    property real sliderWidth: 5 * scaleFactor

    property real normInternalVal: 0
    property real normExternalVal: 0
    property real minNormVal: 0
    property real maxNormVal: 1
    property real displayVal: 0
    property real minDisplayVal: 0
    property real maxDisplayVal: 1

    // Value law: 0 linear, 1 logarithmic (display limits are base-10
    // logarithms), 2 inverse (minDisplayVal above maxDisplayVal).
    property int type: 0
    readonly property bool isLinear: type === 0
    readonly property bool isLogarithmic: type === 1
    readonly property bool isInverseLaw: type === 2
    property bool refToCenter: false

    readonly property bool horizontal: orientation === 1
    readonly property real handleCenter: horizontal ? handle.x + handle.width / 2 : handle.y + handle.height / 2
    readonly property real minX: horizontal ? 0 : -1000000
    readonly property real maxX: horizontal ? width - handleHeight : 1000000
    readonly property real minY: horizontal ? -100000 : 0
    readonly property real maxY: horizontal ? 100000 : height - handleHeight
    readonly property real minCoord: horizontal ? minX : minY
    readonly property real maxCoord: horizontal ? maxX : maxY
    // Vertical faders grow upwards unless the display range runs downwards.
    readonly property bool growsUp: maxDisplayVal > minDisplayVal || isInverseLaw

    signal mousePressed
    signal mouseReleased

    function scale() {
        var range = maxNormVal - minNormVal
        return range === 0 ? 0 : normExternalVal / range
    }

    function computeDisplayVal() {
        var s = scale()
        if (isLogarithmic)
            return Math.pow(10, minDisplayVal + s * (maxDisplayVal - minDisplayVal))
        if (isInverseLaw)
            return Math.max(Math.min(1 / s, minDisplayVal), maxDisplayVal)
        var f = maxDisplayVal > minDisplayVal ? 1 - s : s
        return maxDisplayVal - f * (maxDisplayVal - minDisplayVal)
    }

    function placeHandle() {
        var s = scale()
        if (horizontal)
            handle.x = s * (maxX - minX) + minX
        else
            handle.y = (growsUp ? 1 - s : s) * (maxY - minY) + minY
        displayVal = computeDisplayVal()
    }

    // The value a handle coordinate along the axis stands for.
    function normAt(coord) {
        var span = maxCoord - minCoord
        if (span <= 0)
            return normInternalVal
        var factor = (maxNormVal - minNormVal) / span
        if (horizontal || !growsUp)
            return (coord - minCoord) * factor
        return 1 - (coord - minCoord) * factor
    }

    // Travel for centre-referenced owners (pan-like): from the centre to the
    // handle; otherwise from the slot's left end.
    function travelWidth() {
        return refToCenter ? Math.abs(width / 2 - handleCenter) : handleCenter
    }
    function travelStart() {
        if (!refToCenter)
            return slot.x
        return normInternalVal < 0.5 ? handleCenter : slot.x + slot.width / 2
    }

    function setMouseActive(active) {
        if (typeof mixerModel !== "undefined" && mixerModel)
            mixerModel.mouseActive = active
    }

    color: "transparent"

    onNormInternalValChanged: {
        if (typeof appState !== "undefined" && appState && appState.inMixerMode)
            normExternalVal = normInternalVal
    }
    onNormExternalValChanged: placeHandle()
    onMaxXChanged: placeHandle()
    onMaxYChanged: placeHandle()
    onMousePressed: setMouseActive(true)
    onMouseReleased: setMouseActive(false)
    Component.onCompleted: placeHandle()

    Rectangle {
        id: slot
        objectName: "faderSlot"
        x: fader.horizontal ? handle.width / 2 : (fader.width - width) / 2
        y: fader.horizontal ? (fader.height - height) / 2 : handle.height / 2
        width: fader.horizontal ? fader.width - handle.width : fader.sliderWidth
        height: fader.horizontal ? fader.sliderWidth : fader.height - handle.height
        color: fader.slotBackground
    }

    Rectangle {
        id: travel
        objectName: "faderTravel"
        visible: fader.showHandleTravel
        x: fader.horizontal ? fader.travelStart() : slot.x
        y: fader.horizontal ? slot.y : fader.handleCenter
        width: fader.horizontal ? fader.travelWidth() - (fader.refToCenter ? 0 : slot.x) : slot.width
        height: fader.horizontal ? slot.height : Math.max(0, slot.y + slot.height - fader.handleCenter)
        color: fader.travelColor
    }

    Rectangle {
        id: handle
        objectName: "faderHandle"
        x: fader.horizontal ? 0 : (fader.width - width) / 2
        y: fader.horizontal ? (fader.height - height) / 2 : 0
        width: fader.horizontal ? fader.handleHeight : fader.handleWidth
        height: fader.horizontal ? fader.handleWidth : fader.handleHeight
        radius: fader.handleWidth
        color: fader.handleColor
        border.width: 1
        border.color: fader.handleColor

        Rectangle {
            anchors.centerIn: parent
            width: 2 * parent.height
            height: width
            radius: width / 2
            color: fader.handleColor
            border.width: 1
            border.color: fader.handleColor
            opacity: 0.5
        }

        BallisticsArea {
            id: dragArea
            objectName: "faderDragArea"
            width: handle.width + 40
            height: handle.height + 40
            target: handle
            drag.axis: fader.horizontal ? Drag.XAxis : Drag.YAxis
            drag.minimumX: fader.minX
            drag.maximumX: fader.maxX
            drag.minimumY: fader.minY
            drag.maximumY: fader.maxY
            onPressed: fader.mousePressed()
            onReleased: fader.mouseReleased()
            onCanceled: fader.mouseReleased()
            onInternalPositionChanged: fader.normInternalVal = fader.normAt(fader.horizontal ? targetx : targety)
        }
    }
}
