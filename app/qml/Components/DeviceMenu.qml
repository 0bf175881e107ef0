import QtQuick 2.15
import QvControls 1.0
import "../menus"

// The pop-up menu of the selected loudspeaker: placing it in a group, moving
// it within its group, unmatching it, or matching a discovered loudspeaker
// to a planned one. The list panel and the drop groups show it next to the
// item they name with set().
Rectangle {
    id: root

    property bool showMenu: false
    property var pointTo: null
    // The drop group the menu was opened for, if any.
    property var dropGroup: null
    property var selectedSpeaker: speakersModel.selectedSpeaker
    property bool showingFound: appState.devPanelState === AppState.Found
    // The page's placement area and single-match prompt.
    property var placementArea: typeof createSpeakersPanel !== "undefined" ? createSpeakersPanel : null
    property var matchPrompt: typeof pushpullsingle !== "undefined" ? pushpullsingle : null

    readonly property bool canAdd: selectedSpeaker !== null && !selectedSpeaker.wasMatched && dropGroup === null
    readonly property bool showUnmatch: selectedSpeaker !== null && dropGroup !== null && selectedSpeaker.isNodeOnline
                                        && selectedSpeaker.wasMatched
    readonly property var matches: speakersModeModel.potentialMatches
    readonly property bool showMatches: showingFound && matches.count > 0 && dropGroup === null
    // Rebuilt on every read, so read again whenever the selection changes or
    // the menu opens.
    readonly property var positions: selectedSpeaker && showMenu ? speakersModel.possiblePositions : null
    readonly property bool showPositions: selectedSpeaker !== null && positions !== null && positions.count > 0
    readonly property bool showAdds: {
        if (!canAdd)
            return false
        for (var i = 0; i < addEntries.length; ++i)
            if (addable(addEntries[i][1]))
                return true
        return false
    }
    // A menu with nothing to offer stays closed rather than show an empty bar.
    readonly property bool hasItems: showAdds || showUnmatch || showMatches || showPositions
    readonly property var addEntries: [
        ["Add to Left Main", QmlEnums.LeftMain], ["Add to Right Main", QmlEnums.RightMain],
        ["Add to Monitors", QmlEnums.Monitor2], ["Add to Monitor 2", QmlEnums.Monitor2],
        ["Add to Monitor 3", QmlEnums.Monitor3], ["Add to Monitor 4", QmlEnums.Monitor4],
        ["Add to Monitor 5", QmlEnums.Monitor5], ["Add to Monitor 6", QmlEnums.Monitor6],
        ["Add to Monitor 7", QmlEnums.Monitor7], ["Add to Monitor 8", QmlEnums.Monitor8],
        ["Add to Left Subs", QmlEnums.LeftSubs], ["Add to Right Subs", QmlEnums.RightSubs]]

    signal addRequested(int groupType)

    // Points the menu at an item (to its right, less its attachoffset) and
    // records the drop group it was opened for.
    function set(vm, dg) {
        pointTo = vm
        dropGroup = dg === undefined ? null : dg
        if (!vm || !parent)
            return
        var offset = vm.attachoffset !== undefined ? vm.attachoffset : 0
        var p = vm.mapToItem(parent, vm.width - offset, vm.height / 2)
        x = p.x + pointer.width
        y = Math.max(0, Math.min(parent.height - height, p.y - height / 2))
    }

    function addable(groupType) {
        return selectedSpeaker.allowedInGroup(groupType) && (!placementArea || placementArea.hasGroup(groupType))
    }

    function addTo(groupType) {
        if (placementArea)
            placementArea.addSpeakerToGroup(groupType)
        addRequested(groupType)
    }

    visible: showMenu && hasItems
    // Escape closes the menu, so it holds the keys while it is open.
    focus: showMenu
    onShowMenuChanged: {
        if (showMenu)
            forceActiveFocus()
    }
    Keys.onEscapePressed: showMenu = false
    color: "white"
    radius: 6 * scaleFactor
    width: Math.max(160 * scaleFactor, items.implicitWidth + 16 * scaleFactor)
    height: items.implicitHeight + 12 * scaleFactor
    z: zforemost

    Canvas {
        id: pointer
        width: 12 * scaleFactor
        height: 20 * scaleFactor
        anchors.right: parent.left
        y: root.pointTo && root.parent
           ? Math.max(0, Math.min(root.height - height,
                                  root.pointTo.mapToItem(root, 0, root.pointTo.height / 2).y - height / 2))
           : (root.height - height) / 2
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.fillStyle = "white"
            ctx.beginPath()
            ctx.moveTo(width, 0)
            ctx.lineTo(0, height / 2)
            ctx.lineTo(width, height)
            ctx.closePath()
            ctx.fill()
        }
    }

    Column {
        id: items
        objectName: "menuItems"
        x: 8 * scaleFactor
        y: 6 * scaleFactor

        Repeater {
            model: root.addEntries
            delegate: VYDMenuItem {
                objectName: "addItem"
                text: modelData[0]
                isCollapsed: !(root.canAdd && root.addable(modelData[1]))
                onTriggered: root.addTo(modelData[1])
            }
        }

        VYDMenuItem {
            objectName: "unmatchItem"
            text: "Unmatch"
            isCollapsed: !root.showUnmatch
            // A drop group carries its group model; a group model stands for itself.
            onTriggered: speakersModel.unmatch(root.selectedSpeaker, root.dropGroup.model !== undefined
                                                                     ? root.dropGroup.model : root.dropGroup)
        }

        Rectangle {
            objectName: "matchSeparator"
            width: items.width
            height: 1
            color: "black"
            visible: root.showMatches && root.selectedSpeaker !== null && !root.selectedSpeaker.wasMatched
        }
        Repeater {
            model: root.showMatches ? root.matches : null
            delegate: VYDMenuItem {
                objectName: "matchItem"
                text: model.menuString !== undefined ? model.menuString : "<unused>"
                isCollapsed: model.menuString === undefined
                menuItemEnabled: !root.selectedSpeaker || model.speakerId !== root.selectedSpeaker.idString
                onTriggered: {
                    if (!root.matchPrompt)
                        return
                    root.matchPrompt.speakerId = model.speakerId
                    root.matchPrompt.open()
                }
            }
        }

        Rectangle {
            objectName: "positionSeparator"
            width: items.width
            height: 1
            color: "black"
            visible: root.showUnmatch && root.showPositions
        }
        Repeater {
            model: root.showPositions ? root.positions : null
            delegate: VYDMenuItem {
                objectName: "positionItem"
                text: model.menuString !== undefined ? model.menuString : "<unused>"
                isCollapsed: model.menuString === undefined
                onTriggered: {
                    speakersModeModel.moveSpeaker(root.selectedSpeaker, model.position)
                    speakersModel.selectedSpeaker = null
                }
            }
        }
    }
}
