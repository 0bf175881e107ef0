import QtQuick 2.15
import QtQml 2.15
import "../CustomControls"

// A handle of the compressor graph: a dot that rests where the graph's
// values put it and, while held, follows the finger within its limits. It
// reports its position every interval while it is visible.
TouchPointControl {
    id: handle

    property color dotColor: "transparent"
    property real restX: 0
    property real restY: 0
    // Where a handle dragged along x keeps its y; the rest position otherwise.
    property real heldY: restY
    property int dragAxis: Drag.XAndYAxis
    property real minimumX: 0
    property real maximumX: 0
    property real minimumY: 0
    property real maximumY: 0
    property int interval: 0

    signal report

    width: 40 * scaleFactor
    height: width
    pressed: area.pressed

    Binding {
        target: handle
        property: "x"
        value: handle.restX
        when: !area.pressed
        restoreMode: Binding.RestoreNone
    }
    Binding {
        target: handle
        property: "y"
        value: area.pressed ? handle.heldY : handle.restY
        when: !area.pressed || area.drag.axis === Drag.XAxis
        restoreMode: Binding.RestoreNone
    }

    Rectangle {
        anchors.centerIn: parent
        width: parent.width / 2
        height: width
        radius: width / 2
        color: handle.dotColor
        border.width: 2
        border.color: handle.dotColor
    }

    MouseArea {
        id: area
        anchors.fill: parent
        enabled: handle.enabled
        drag.target: handle
        drag.threshold: 0.01
        // The handle keeps to the finger from the press on.
        drag.smoothed: false
        drag.axis: handle.dragAxis
        drag.minimumX: handle.minimumX
        drag.maximumX: handle.maximumX
        drag.minimumY: handle.minimumY
        drag.maximumY: handle.maximumY
    }

    Timer {
        objectName: "handleTimer"
        interval: handle.interval
        repeat: true
        running: handle.visible && handle.interval > 0
        onTriggered: handle.report()
    }
}
