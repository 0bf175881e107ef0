import QtQuick 2.15
import QvControls 1.0

// The left column of the loudspeaker page: the product loudspeakers, or the
// discovered ones while the Found panel is shown. An entry is selected by a
// press and dragged by a sideways move onto a drop group; an up or down move
// scrolls the list instead.
Item {
    id: root

    readonly property var selectedDevice: selectedSpeaker
    readonly property bool isDisconnected: appState.onlineState !== AppState.Online
    readonly property bool showingUnmatchedNumbers: idDeviceMenu.visible && showingFound
                                                    && speakersModeModel.potentialMatches.count > 0
    readonly property var shownList: showingFound ? foundSpeakers : speakerProducts
    property alias devicesGrid: devicesGrid
    // The gesture of the press under way: undecided, a drag or a scroll.
    property string gesture: "none"
    property string dragCandidate: ""
    // How far a press moves before it is taken as a drag or a scroll.
    readonly property int gestureDistance: 8

    function abandonDrag() {
        gesture = "scroll"
        dragCandidate = ""
        dragTarget.visible = false
    }

    // The onboarding's own placement: the first entry into the main or sub
    // group, while that group is empty. The tip then points at the group the
    // entry went to (a subwoofer's, not the mains').
    function placeFirstEntry() {
        var first = shownList.deviceAt(0)
        if (!first)
            return
        var group = createSpeakersPanel.findValidGroup(first.isSub())
        if (group.model && group.model.count === 0)
            group.dropSpeaker(first.idString, shownList, 0, 0)
        onboardingBase.hilitItem = group
    }

    Connections {
        target: speakersModel
        function onSelectedSpeakerChanged() {
            if (!speakersModel.selectedSpeaker) {
                devicesGrid.selectedIndex = -1
                idDeviceMenu.showMenu = false
            }
        }
    }

    Connections {
        target: onBoardingWizard
        function onCurrentStepChanged(currentStep) {
            if (currentStep === "OB_SPEAKER_PLACED")
                root.placeFirstEntry()
        }
    }

    ListView {
        id: devicesGrid
        objectName: "devicesGrid"
        property int selectedIndex: -1

        anchors.fill: parent
        anchors.topMargin: 20 * scaleFactor
        clip: true
        spacing: 40 * scaleFactor
        orientation: ListView.Vertical
        boundsBehavior: Flickable.StopAtBounds
        model: root.shownList

        onModelChanged: selectedIndex = -1
        onMovementStarted: {
            if (root.gesture === "undecided")
                root.abandonDrag()
        }

        delegate: Item {
            id: entry
            readonly property var speaker: {
                root.shownList.count
                return root.shownList.deviceAt(index)
            }
            // A match or a removal ends the selection without a press here.
            readonly property bool isSelected: devicesGrid.selectedIndex === index && speaker !== null
                                               && speaker === speakersModel.selectedSpeaker
            readonly property bool showLocate: lookLocate && showingFound && isSelected && speaker !== null
                                               && speaker === speakersModel.selectedSpeaker
                                               && speaker.isNodeOnline
            readonly property real attachoffset: 0

            width: devicesGrid.width
            height: picture.height + nameText.height + 16 * scaleFactor

            onShowLocateChanged: {
                if (speaker)
                    speaker.setLocateOn(showLocate)
            }

            Rectangle {
                objectName: "entryFrame"
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width * 0.8
                height: parent.height
                color: "transparent"
                radius: 10
                border.color: "white"
                border.width: 2 * qResolution.visibleRatio
                visible: entry.isSelected
            }

            Image {
                id: picture
                objectName: "entryPicture"
                anchors.top: parent.top
                anchors.topMargin: 6 * scaleFactor
                anchors.horizontalCenter: parent.horizontalCenter
                width: (entry.speaker ? entry.speaker.imgWidth : 0) * scaleFactor
                height: (entry.speaker ? entry.speaker.imgHeight : 0) * scaleFactor
                fillMode: Image.PreserveAspectFit
                source: entry.speaker ? entry.speaker.image : ""

                Rectangle {
                    objectName: "matchedMark"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: parent.top
                    width: 22 * scaleFactor
                    height: width
                    radius: width / 2
                    color: QmlColors.cyan
                    visible: showingFound && entry.speaker !== null && entry.speaker.wasMatched
                    Image {
                        anchors.centerIn: parent
                        width: parent.width * 0.7
                        height: width
                        source: "qrc:/View/images/checkmark.png"
                    }
                }

                Image {
                    objectName: "locateMark"
                    anchors.right: parent.right
                    anchors.top: parent.top
                    width: 20 * scaleFactor
                    height: width
                    visible: entry.showLocate
                    source: "qrc:///Icons/Locate512.png"
                }
            }

            Text {
                id: nameText
                anchors.top: picture.bottom
                anchors.topMargin: 4 * scaleFactor
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width * 0.8
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: entry.speaker ? entry.speaker.name : ""
                textFormat: Text.PlainText
                color: "#095571"
                font.pixelSize: 14 * fontFactor
            }

            MouseArea {
                id: entryArea
                anchors.fill: parent
                property point pressPoint

                function pointerInPage(mouse) {
                    return mapToItem(dragTarget.parent, mouse.x, mouse.y)
                }

                onPressed: {
                    pressPoint = Qt.point(mouse.x, mouse.y)
                    root.gesture = "undecided"
                    devicesGrid.selectedIndex = index
                    root.dragCandidate = root.shownList.getIdString(index)
                    dragTarget.picture = entry.speaker ? entry.speaker.image : ""
                    dragTarget.centreOn(pointerInPage(mouse))
                    if (entry.speaker !== speakersModel.selectedSpeaker) {
                        speakersModel.selectedSpeaker = entry.speaker
                        devicesGrid.selectedIndex = index
                        idDeviceMenu.set(entry, null)
                        idDeviceMenu.showMenu = true
                    } else if (idDeviceMenu.dropGroup) {
                        idDeviceMenu.set(entry, null)
                        idDeviceMenu.showMenu = true
                    } else {
                        speakersModel.selectedSpeaker = null
                        idDeviceMenu.showMenu = false
                    }
                }
                onPositionChanged: {
                    if (root.gesture === "undecided") {
                        var dx = Math.abs(mouse.x - pressPoint.x)
                        var dy = Math.abs(mouse.y - pressPoint.y)
                        var outside = !mainPanelRoot.insideQuickItem(devicesGrid, mapToItem(devicesGrid, mouse.x,
                                                                                           mouse.y).x,
                                                                   mapToItem(devicesGrid, mouse.x, mouse.y).y)
                        if (dy > root.gestureDistance && !outside) {
                            root.abandonDrag()
                            return
                        }
                        if (dx <= root.gestureDistance && !outside)
                            return
                        root.gesture = "drag"
                        preventStealing = true
                        devicesGrid.interactive = false
                        dragTarget.visible = true
                    }
                    if (root.gesture !== "drag")
                        return
                    dragTarget.centreOn(pointerInPage(mouse))
                    var group = createSpeakersPanel.findGroupIn(entryArea, mouse.x, mouse.y)
                    dragTarget.allowed = group !== null && entry.speaker !== null
                                         && group.isValidKey(entry.speaker.modelName, group.keysList)
                }
                onReleased: {
                    var dragged = root.gesture === "drag"
                    dragTarget.visible = false
                    preventStealing = false
                    devicesGrid.interactive = true
                    root.gesture = "none"
                    if (root.dragCandidate.length > 0) {
                        var group = createSpeakersPanel.findGroupIn(entryArea, mouse.x, mouse.y)
                        if (group) {
                            var p = entryArea.mapToItem(group, mouse.x, mouse.y)
                            group.dropSpeaker(root.dragCandidate, root.shownList, p.x, p.y)
                        }
                    }
                    root.dragCandidate = ""
                    if (dragged)
                        speakersModel.selectedSpeaker = null
                }
                onCanceled: {
                    dragTarget.visible = false
                    preventStealing = false
                    devicesGrid.interactive = true
                    root.gesture = "none"
                    root.dragCandidate = ""
                }
            }
        }
    }
}
