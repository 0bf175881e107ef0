import QtQuick 2.15
import QvControls 1.0
import "../CustomControls"

// One placement group of the loudspeaker page: its slots with each
// loudspeaker's picture, meter and name, the empty state, and the clicks and
// drags through which loudspeakers are placed, moved, removed and selected.
// The page around it (MainPanelController) gives the drag image, the device
// menu, the message box and the point tests.
Rectangle {
    id: root

    property var model: null
    property string labeltext: model ? model.name : ""
    // Model names admitted; empty admits every model.
    property var keysList: []
    property bool selectable: false
    readonly property int maxSlots: model ? model.maxDevices : 0
    readonly property var slotRects: slotList
    readonly property int groupType: model ? model.group : QmlEnums.None
    readonly property bool isSubs: groupType === QmlEnums.LeftSubs || groupType === QmlEnums.RightSubs
    readonly property bool isMains: groupType === QmlEnums.LeftMain || groupType === QmlEnums.RightMain
    readonly property bool isMonitor: groupType >= QmlEnums.Monitor1 && groupType <= QmlEnums.Monitor8
    readonly property bool isLeft: groupType === QmlEnums.LeftMain || groupType === QmlEnums.LeftSubs
    readonly property bool isMatchable: model ? model.isMatchable : false
    property bool selected: false
    readonly property bool inEditMode: speakersModel.editSpeakers
    readonly property bool showingUnmatchedNumbers: idDeviceMenu.visible && showingFound
                                                    && speakersModeModel.potentialMatches.count > 0
    readonly property int speakerCount: model ? model.count : 0
    readonly property var selectedSpeaker: speakersModel.selectedSpeaker

    // Placement pictures by model: the online and offline picture, each for
    // other groups and for monitor groups (lying), and their sizes.
    readonly property var pictures: ({
        "KWD312": { on: ["qrc:///Icons/Icons/Icon_KWD312-Active.png", "qrc:///Icons/Icons/Icon_KWD312-Active_LS.png"],
                    off: ["qrc:///Icons/Icons/Icon_KWD312-Inactive.png", "qrc:///Icons/Icon_KWD312-Inactive_LS.png"],
                    w: [50, 81], h: [81, 50] },
        "KWD315": { on: ["qrc:///Icons/Icons/Icon_KWD315-Active.png", "qrc:///Icons/Icons/Icon_KWD315-Active_LS.png"],
                    off: ["qrc:///Icons/Icons/Icon_KWD315-Inactive.png", "qrc:///Icons/Icon_KWD315-Inactive_LS.png"],
                    w: [59, 81], h: [81, 59] },
        "KWD315SBW": { on: ["qrc:///Icons/Icons/Icon_KWD315SBW-Active.png",
                            "qrc:///Icons/Icons/Icon_KWD315SBW-Active_LS.png"],
                       off: ["qrc:///Icons/Icons/Icon_KWD315SBW-Inactive.png",
                             "qrc:///Icons/Icon_KWD315SBW-Inactive_LS.png"],
                       w: [59, 71], h: [71, 59] },
        "KWD318SBW": { on: ["qrc:///Icons/Icons/Icon_KWD318SBW-Active.png",
                            "qrc:///Icons/Icons/Icon_KWD318SBW-Active_LS.png"],
                       off: ["qrc:///Icons/Icons/Icon_KWD318SBW-Inactive.png",
                             "qrc:///Icons/Icon_KWD318SBW-Inactive_LS.png"],
                       w: [69, 71], h: [71, 69] },
        "KWD325": { on: ["qrc:///Icons/Icons/Icon_KWD325-Active.png", "qrc:///Icons/Icons/Icon_KWD325-Active.png"],
                    off: ["qrc:///Icons/Icons/Icon_KWD325-Inactive.png", "qrc:///Icons/Icons/Icon_KWD325-Inactive.png"],
                    w: [71, 71], h: [139, 139] },
        // Its width is not drawn from anything else: that of the KWD325.
        "KWD335": { on: ["qrc:///Icons/Icons/Icon_KWD335-Active.png", "qrc:///Icons/Icons/Icon_KWD335-Active.png"],
                    off: ["qrc:///Icons/Icons/Icon_KWD335-Inactive.png", "qrc:///Icons/Icons/Icon_KWD335-Inactive.png"],
                    w: [71, 71], h: [119, 119] }
    })

    signal slotClicked(var speaker)

    function getSpeakerName(name) {
        var cut = name.indexOf("(")
        return (cut < 0 ? name : name.substring(0, cut)).trim()
    }

    // The picture entry of a loudspeaker: by the name's model part, else (a
    // loudspeaker named by its user) by its model name.
    function pictureOf(speaker) {
        if (!speaker)
            return null
        var entry = pictures[getSpeakerName(speaker.name)]
        return entry ? entry : (pictures[speaker.modelName] || null)
    }

    function isValidKey(key, keys) {
        return keys.length === 0 || keys.indexOf(key) >= 0
    }

    function slotAt(index) {
        return slotList.itemAtIndex(index)
    }

    // The slot under the point (in this group's coordinates), or the next one
    // when the point lies right of its picture; past the last loudspeaker the
    // end of the list; 0 elsewhere.
    function findTargSlot(x, y) {
        for (var i = 0; i < speakerCount; ++i) {
            var item = slotAt(i)
            if (!item || !mainPanelRoot.isInMapped(root, item, x, y))
                continue
            var p = root.mapToItem(item.picture, x, y)
            return p.x > item.picture.width ? i + 1 : i
        }
        var last = slotAt(speakerCount - 1)
        if (last && mainPanelRoot.insideQuickItem(root, x, y)) {
            var end = root.mapToItem(last, x, y)
            if ((isMonitor && end.y > last.height) || (!isMonitor && end.x > last.width))
                return speakerCount
        }
        return 0
    }

    function refusal(speaker) {
        var name = speaker.modelName
        if (isMains && speaker.isSub())
            return "A subwoofer cannot be added to a full-range group"
        if (isSubs && (speaker.isFullRange1 || speaker.isFullRange2()))
            return "A full-range speaker cannot be added to the subwoofer group"
        if (isMonitor && speaker.isSub())
            return "A subwoofer cannot be added to the monitors group"
        if (isMonitor && speaker.isFullRange1)
            return "A " + name + " cannot be added to the monitors group"
        return ""
    }

    function dropSpeaker(devId, srcList, x, y) {
        if (!devId || !model || !srcList)
            return
        var target = findTargSlot(x, y)
        var speaker = srcList.findId(devId)
        if (!speaker)
            return
        if (!isValidKey(speaker.modelName, keysList)) {
            var text = refusal(speaker)
            if (text.length > 0)
                messageDialog.show(text)
            return
        }
        var held = model.includesDevice(speaker)
        if (!held && model.count === model.maxDevices) {
            messageDialog.show("Only " + model.maxDevices + " allowed in this group")
            return
        }
        if (held) {
            if (model.indexOfItem(speaker) < target)
                --target
            model.moveSpeaker(speaker, target)
        } else if (showingFound) {
            speakersModel.removeDeviceFromDropGroups(devId)
            speakersModel.dropFoundSpeaker(speaker, model, target)
        } else if (srcList === speakerProducts) {
            speakersModel.newDesignModeSpeaker(speaker, model, target)
        } else {
            speakersModel.removeDeviceFromDropGroups(devId)
            speakersModel.addToVenue(speaker, model, target)
        }
    }

    function addSpeaker() {
        if (!model)
            return -1
        if (model.count === model.maxDevices) {
            messageDialog.show("Only " + model.maxDevices + " allowed in this group")
            return -1
        }
        model.addNewSpeaker(speakersModel.selectedSpeaker)
        return 0
    }

    function deleteModel(speaker) {
        if (model && speaker)
            model.removeSpeaker(speaker)
    }

    function getFirstMonitor() {
        return model ? model.groupDeviceAt(0) : null
    }

    function selectFirstSlot() {
        var first = getFirstMonitor()
        if (first)
            appState.selectedDevice = first
    }

    function checkSelected() {
        var type = speakersModel.selectedGroupType
        if (appState.inMixerMode || speakersModel.editSpeakers)
            selected = false
        else if (type === QmlEnums.MainsLR)
            selected = isMains
        else if (type === QmlEnums.SubsLR)
            selected = isSubs
        else
            selected = false
        if (isMonitor && type === QmlEnums.None && !speakersModel.selectedSpeaker)
            selectFirstSlot()
    }

    // The slot index whose loudspeaker lies under the point, or -1.
    function slotIndexAt(x, y) {
        for (var i = 0; i < speakerCount; ++i) {
            var item = slotAt(i)
            if (item && mainPanelRoot.isInMapped(root, item, x, y))
                return i
        }
        return -1
    }

    function clickAt(x, y) {
        selectable = !isMonitor && speakerCount > 0
        var setup = appState.appMode === AppState.SetupMode
        if (selectable && setup) {
            speakersModel.editSpeakers = true
            speakersModel.selectedGroupType = QmlEnums.None
        }
        var index = slotIndexAt(x, y)
        var speaker = index >= 0 ? model.groupDeviceAt(index) : null
        if (speaker) {
            speakersModel.editSpeakers = false
            if (speaker !== speakersModel.selectedSpeaker) {
                speakersModel.selectedSpeaker = speaker
                idDeviceMenu.set(slotAt(index), root)
                idDeviceMenu.showMenu = true
            } else if (!idDeviceMenu.dropGroup) {
                idDeviceMenu.set(slotAt(index), root)
                idDeviceMenu.showMenu = true
            } else if (setup) {
                speakersModel.selectedSpeaker = null
            }
            slotClicked(speaker)
        } else if (speakersModel.editSpeakers) {
            speakersModel.selectedSpeaker = null
        } else if (selectable) {
            speakersModel.selectedGroupType = isSubs ? QmlEnums.SubsLR : QmlEnums.MainsLR
        }
    }

    radius: 10 * scaleFactor
    color: speakerCount > 0 ? "#041119" : "transparent"
    border.width: isMonitor ? 2 * scaleFactor : 1
    border.color: selected && appState.appMode === AppState.GoLiveMode ? "#32B5E4"
                : isMonitor && speakerCount > 0 ? "#000000" : "transparent"

    onGroupTypeChanged: checkSelected()
    Component.onCompleted: checkSelected()

    Connections {
        target: speakersModel
        function onSelectedGroupTypeChanged() {
            root.checkSelected()
        }
        function onEditSpeakersChanged() {
            root.checkSelected()
        }
    }

    Connections {
        target: appState
        function onAppModeChanged() {
            var mode = appState.appMode
            if (root.selected && mode === AppState.SetupMode) {
                speakersModel.selectedGroupType = QmlEnums.None
                speakersModel.editSpeakers = true
            }
            if (appState.inMixerMode || speakersModel.selectedSpeaker)
                return
            if (mode === AppState.GoLiveMode) {
                speakersModel.turnOffLocates()
                speakersModel.selectedSpeaker = null
                speakersModel.editSpeakers = false
                speakersModel.selectedGroupType = QmlEnums.SystemGroup
            } else {
                speakersModel.editSpeakers = true
                speakersModel.selectedGroupType = QmlEnums.None
            }
        }
    }

    DottedBorder {
        anchors.fill: parent
        visible: root.speakerCount === 0 && !root.selected
        dotColor: "#657280"
    }

    Text {
        id: label
        objectName: "groupLabel"
        anchors.top: parent.top
        anchors.topMargin: 4 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.labeltext
        textFormat: Text.PlainText
        color: "#657280"
        font.family: "Helvetica"
        font.pixelSize: (root.isMonitor ? 16 : 18) * fontFactor
    }

    Column {
        id: emptyState
        objectName: "emptyState"
        anchors.centerIn: parent
        visible: root.speakerCount === 0
        spacing: 4 * scaleFactor
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(102 * scaleFactor, root.width * 0.8)
            height: width
            fillMode: Image.PreserveAspectFit
            source: "qrc:///Icons/EmptyStripTextBackground.png"
        }
        Text {
            objectName: "emptyText"
            width: root.width * 0.9
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.isSubs ? "Drag your subwoofer here"
                              : root.isMonitor ? "Drag your Monitor here" : "Drag your loudspeaker here"
            textFormat: Text.PlainText
            color: "#657280"
            font.pixelSize: 16 * fontFactor
        }
    }

    Rectangle {
        id: outputTag
        objectName: "outputTag"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.speakerCount === 0 || root.isMonitor
        width: tagText.implicitWidth + 12 * scaleFactor
        height: tagText.implicitHeight + 4 * scaleFactor
        color: "transparent"
        border.color: "#657280"
        radius: 3 * scaleFactor
        opacity: 0.3
        Text {
            id: tagText
            anchors.centerIn: parent
            text: root.isMonitor ? "AUX " + (root.groupType - QmlEnums.Monitor1 + 1) : root.isLeft ? "LEFT" : "RIGHT"
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 14 * fontFactor
        }
    }

    // Clicks select; in edit mode a press on a loudspeaker may become a drag.
    // Below the slots, whose only taker of presses is the delete button.
    MouseArea {
        id: groupArea
        objectName: "groupArea"
        anchors.fill: parent
        property string candidate: ""
        property var candidateSpeaker: null
        property point pressPoint
        property bool dragging: false

        function pointerInPage(x, y) {
            return mapToItem(dragTarget.parent, x, y)
        }

        onPressed: {
            candidate = ""
            candidateSpeaker = null
            dragging = false
            pressPoint = Qt.point(mouse.x, mouse.y)
            if (!root.inEditMode)
                return
            var index = root.slotIndexAt(mouse.x, mouse.y)
            var speaker = index >= 0 ? root.model.groupDeviceAt(index) : null
            if (!speaker)
                return
            candidate = speaker.idString
            candidateSpeaker = speaker
            dragTarget.picture = speaker.image
            dragTarget.centreOn(pointerInPage(mouse.x, mouse.y))
        }
        onPositionChanged: {
            if (candidate.length === 0)
                return
            if (!dragging) {
                var away = Math.abs(mouse.x - pressPoint.x) > 10 || Math.abs(mouse.y - pressPoint.y) > 10
                if (!away && mainPanelRoot.insideQuickItem(root, mouse.x, mouse.y))
                    return
                dragging = true
                preventStealing = true
                dragTarget.visible = true
            }
            dragTarget.centreOn(pointerInPage(mouse.x, mouse.y))
            var group = createSpeakersPanel.findGroupIn(groupArea, mouse.x, mouse.y)
            dragTarget.allowed = group !== null && root.isValidKey(candidateSpeaker.modelName, group.keysList)
        }
        onReleased: {
            var wasDragging = dragging
            dragging = false
            preventStealing = false
            dragTarget.visible = false
            if (wasDragging) {
                var group = createSpeakersPanel.findGroupIn(groupArea, mouse.x, mouse.y)
                if (group) {
                    var p = groupArea.mapToItem(group, mouse.x, mouse.y)
                    group.dropSpeaker(candidate, root.model, p.x, p.y)
                }
            } else {
                root.clickAt(mouse.x, mouse.y)
            }
            candidate = ""
            candidateSpeaker = null
        }
        onCanceled: {
            dragging = false
            preventStealing = false
            dragTarget.visible = false
            candidate = ""
        }
    }

    ListView {
        id: slotList
        objectName: "slots"
        anchors.fill: parent
        anchors.topMargin: label.height + 6 * scaleFactor
        anchors.bottomMargin: root.isMonitor ? outputTag.height + 8 * scaleFactor : 4 * scaleFactor
        interactive: false
        orientation: root.isMonitor ? ListView.Vertical : ListView.Horizontal
        model: root.model ? root.model.speakers : null

        delegate: Item {
            id: slot
            readonly property var speaker: {
                root.speakerCount
                return root.model ? root.model.groupDeviceAt(index) : null
            }
            readonly property var entry: root.pictureOf(speaker)
            readonly property int form: root.isMonitor ? 1 : 0
            readonly property bool isSelected: speaker !== null && speaker === root.selectedSpeaker
            readonly property bool online: speaker ? speaker.deviceStatus : false
            readonly property bool hasStar: lookLocate && isSelected && online
            property alias picture: picture

            width: root.isMonitor ? slotList.width : slotList.width / Math.max(1, root.maxSlots)
            height: root.isMonitor ? slotList.height / Math.max(1, root.maxSlots) : slotList.height

            onHasStarChanged: {
                if (hasStar && speaker) {
                    speaker.setLocateOn(true)
                    if (speaker.locateSweepOn)
                        speaker.setLocateSweepOn(true)
                }
            }

            Rectangle {
                objectName: "selectionFrame"
                anchors.fill: parent
                anchors.margins: 2 * scaleFactor
                color: "transparent"
                border.color: "white"
                border.width: 2 * scaleFactor
                radius: 6 * scaleFactor
                visible: slot.isSelected
            }

            Image {
                id: picture
                objectName: "placementPicture"
                anchors.centerIn: parent
                anchors.verticalCenterOffset: root.isMonitor ? 0 : -nameText.height / 2
                source: slot.entry ? (slot.online ? slot.entry.on[slot.form] : slot.entry.off[slot.form]) : ""
                width: slot.entry ? Math.min(slot.entry.w[slot.form] * scaleFactor, slot.width * 0.8) : 0
                height: slot.entry ? Math.min(slot.entry.h[slot.form] * scaleFactor,
                                              (slot.height - nameText.height) * 0.9) : 0
                fillMode: Image.PreserveAspectFit

                Image {
                    objectName: "muteMark"
                    anchors.centerIn: parent
                    width: 35 * scaleFactor
                    height: width
                    visible: slot.speaker ? slot.speaker.mute : false
                    source: "qrc:///Icons/MuteOFFIcon.png"
                }
            }

            // The output gain beside the picture, with a lighter cap.
            Rectangle {
                objectName: "gainBar"
                anchors.left: picture.right
                anchors.leftMargin: 3 * scaleFactor
                anchors.bottom: picture.bottom
                width: 4 * scaleFactor
                height: 0.79 * picture.height * (slot.speaker ? slot.speaker.gain : 0)
                color: QmlColors.gray127
                Rectangle {
                    anchors.top: parent.top
                    width: parent.width
                    height: Math.min(parent.height, 2 * scaleFactor)
                    color: Qt.lighter(QmlColors.gray127, 1.6)
                }
            }

            Meter {
                objectName: "slotMeter"
                anchors.left: picture.right
                anchors.leftMargin: 9 * scaleFactor
                anchors.bottom: picture.bottom
                height: picture.height
                meterwidth: 3 * scaleFactor
                level: slot.speaker ? slot.speaker.ampOut : 0
            }

            Text {
                id: nameText
                objectName: "slotName"
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2 * scaleFactor
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width - 6 * scaleFactor
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: slot.speaker ? slot.speaker.name : ""
                textFormat: Text.PlainText
                color: "#095571"
                font.pixelSize: 14 * fontFactor
                visible: !root.isMonitor || slot.height > picture.height + height
            }

            Text {
                objectName: "slotNumber"
                anchors.top: parent.top
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.showingUnmatchedNumbers && root.isMatchable
                text: index + 1
                textFormat: Text.PlainText
                color: slot.hasStar ? "white" : QmlColors.gray77
                font.pixelSize: 14 * fontFactor
            }

            Image {
                objectName: "locateStar"
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.margins: 2 * scaleFactor
                width: 18 * scaleFactor
                height: width
                visible: slot.hasStar
                source: "qrc:///Icons/Locate512.png"
            }

            Image {
                objectName: "deleteButton"
                anchors.top: parent.top
                anchors.right: parent.right
                width: delBtnSize
                height: delBtnSize
                z: 2
                visible: slot.isSelected && appState.appMode === AppState.SetupMode
                source: "qrc:///Icons/Icon_Cancel.png"
                MouseArea {
                    anchors.fill: parent
                    enabled: parent.visible
                    onClicked: {
                        root.deleteModel(slot.speaker)
                        speakersModel.selectedSpeaker = null
                    }
                }
            }
        }
    }
}
