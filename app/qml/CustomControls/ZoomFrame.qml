import QtQuick 2.15
import QtQuick.Window 2.15

// The enlarged copy of a zoomed control. While pressed it floats above every
// item of the window at the same screen position; released, it returns to
// its control.
Item {
    id: frame

    property bool pressed: false
    property Item home: parent

    anchors.centerIn: pressed ? undefined : home
    opacity: pressed ? 1 : 0

    onPressedChanged: {
        var root = frame.Window.contentItem
        if (!root || !home)
            return
        var at = frame.mapToItem(pressed ? root : home, 0, 0)
        parent = pressed ? root : home
        if (pressed) {
            x = at.x
            y = at.y
            z = 2000
        } else {
            z = 0
        }
    }
}
