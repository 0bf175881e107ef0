import QtQuick 2.15
import QvControls 1.0

// The grip at the foot of a strip in edit mode: dragging from it moves the
// strip into a gap between two others or drops it onto another strip.
// Clicks, double clicks and long presses reach the strip below.
Item {
    id: button

    // The strip list; its delegates are the "qmlMixerChannelRectangle" items
    // and it shows the targets in hoverSlotIndex and hoverChannelIndex.
    property Item list: null
    property int draggedRow: -1
    readonly property int targetSlot: privates.targetSlot
    readonly property int targetStrip: privates.targetStrip

    visible: mixerModel.editMixer
    implicitWidth: 30 * scaleFactor
    implicitHeight: 20 * scaleFactor

    QtObject {
        id: privates

        // Per shown strip, sorted left to right: its row and its dividers
        // at a quarter and three quarters of its width (list coordinates).
        property var strips: []
        property int targetSlot: -1
        property int targetStrip: -1

        function collectStrips() {
            const found = []
            const items = button.list.contentItem.children
            for (let i = 0; i < items.length; ++i) {
                const item = items[i]
                if (item.objectName !== "qmlMixerChannelRectangle" || !item.visible)
                    continue
                const x = item.mapToItem(button.list, 0, 0).x
                found.push({
                    row: button.list.indexAt(item.x + item.width / 2, item.y + item.height / 2),
                    left: x + item.width / 4,
                    right: x + item.width * 3 / 4
                })
            }
            found.sort((a, b) => a.left - b.left)
            strips = found
        }

        // The gap or strip under x: a gap lies between a right divider (or
        // the list's left bound) and the next left divider (or its right
        // bound); the gaps beside the dragged strip are no target.
        function findTarget(x) {
            targetSlot = -1
            targetStrip = -1
            const n = strips.length
            for (let k = 0; k <= n; ++k) {
                const from = k === 0 ? 0 : strips[k - 1].right
                const to = k === n ? button.list.width : strips[k].left
                if (x < from || x >= to)
                    continue
                const slot = k === n ? (n > 0 ? strips[n - 1].row + 1 : 0) : strips[k].row
                if (slot !== button.draggedRow && slot !== button.draggedRow + 1)
                    targetSlot = slot
                return
            }
            for (let s = 0; s < n; ++s) {
                if (x >= strips[s].left && x < strips[s].right && strips[s].row !== button.draggedRow) {
                    targetStrip = strips[s].row
                    return
                }
            }
        }

        function showTargets(slot, strip) {
            if (button.list.hoverSlotIndex !== undefined)
                button.list.hoverSlotIndex = slot
            if (button.list.hoverChannelIndex !== undefined)
                button.list.hoverChannelIndex = strip
        }
    }

    Row {
        anchors.centerIn: parent
        spacing: 4 * scaleFactor
        Repeater {
            model: 3
            Rectangle {
                width: Math.max(1, scaleFactor)
                height: button.height * 0.6
                color: QmlColors.gray100
            }
        }
    }

    MouseArea {
        id: grip
        anchors.fill: parent
        enabled: button.list !== null
        preventStealing: true
        propagateComposedEvents: true

        function inList(mouse) {
            return grip.mapToItem(button.list, mouse.x, mouse.y)
        }

        onPressed: {
            const at = inList(mouse)
            button.draggedRow = button.list.indexAt(at.x + button.list.contentX, at.y + button.list.contentY)
            privates.collectStrips()
            privates.targetSlot = -1
            privates.targetStrip = -1
        }
        onPositionChanged: {
            privates.findTarget(inList(mouse).x)
            privates.showTargets(privates.targetSlot, privates.targetStrip)
        }
        onReleased: {
            const from = button.draggedRow
            // Leaving its row closes the strip's own place: a gap to its right
            // is one row further left once it is taken out.
            const to = privates.targetSlot > from ? privates.targetSlot - 1 : privates.targetSlot
            if (privates.targetSlot !== -1 && to !== from)
                mixerModel.moveChannel(from, to)
            else if (privates.targetStrip !== -1)
                mixerModel.dropChannel(from, privates.targetStrip)
            privates.targetSlot = -1
            privates.targetStrip = -1
            privates.showTargets(-1, -1)
        }
        onClicked: mouse.accepted = false
        onDoubleClicked: mouse.accepted = false
        onPressAndHold: mouse.accepted = false
    }
}
