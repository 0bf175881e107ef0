import QtQuick 2.15

// Reports where a drag would put its target, optionally scaled down for fine
// adjustment, without moving anything itself; the owner decides what the
// position means. Events still reach the items below.
FingerMouseArea {
    id: area

    property Item target: parent
    property real targetx: 0
    property real targety: 0
    property real ballisticsScale: 0.2
    property bool isBallisticsMode: false
    property real pressedPosX: 0
    property real pressedPosY: 0
    property real startX: 0
    property real startY: 0
    property bool isDragging: false
    property real scale: 1.0

    signal internalPositionChanged

    // Starts a drag of the given item from a press at (x, y) of this area.
    function beginDrag(item, x, y) {
        target = item
        var p = mapToItem(item.parent, x, y)
        pressedPosX = p.x
        pressedPosY = p.y
        startX = item.x
        startY = item.y
    }

    function bounded(v, low, high) {
        return Math.max(low, Math.min(high, v))
    }

    propagateComposedEvents: true

    onPressed: {
        scale = isBallisticsMode ? ballisticsScale : 1.0
        isDragging = true
        if (target)
            beginDrag(target, mouse.x, mouse.y)
    }
    onPositionChanged: {
        if (!isDragging || !target)
            return
        var p = mapToItem(target.parent, mouse.x, mouse.y)
        if (drag.axis !== Drag.YAxis)
            targetx = bounded(startX + (p.x - pressedPosX) * scale, drag.minimumX, drag.maximumX)
        if (drag.axis !== Drag.XAxis)
            targety = bounded(startY + (p.y - pressedPosY) * scale, drag.minimumY, drag.maximumY)
        internalPositionChanged()
    }
    onReleased: {
        isDragging = false
        scale = 1.0
    }
    onCanceled: {
        isDragging = false
        scale = 1.0
    }
}
