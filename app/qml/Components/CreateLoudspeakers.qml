import QtQuick 2.15
import QtQuick.Controls 2.15
import QvControls 1.0
import "../CustomControls"
import "../controls"

// The placement area of the loudspeaker page: the "Full System" frame with
// the left and right mains and subs, and below it the row of monitor groups
// (as many as the mixer has aux buses), plus the message box in which the
// groups refuse a drop.
Item {
    id: root

    property bool rightColumnShown: false
    readonly property real maxWidth: 27 * 1.3
    readonly property real maxHeight: 52 * 1.3
    readonly property real maxAvailableWidth: Math.min(leftMain.width / Math.max(1, leftMain.maxSlots),
                                                       leftSubs.width / Math.max(1, leftSubs.maxSlots))
    readonly property real maxAvailableHeight: Math.min(leftMain.height, leftSubs.height) - fs10
    readonly property real imgRefRatio: Math.min(maxAvailableWidth / maxWidth, maxAvailableHeight / maxHeight)
    readonly property int wmModel: mixerModel.wmModel
    readonly property int modelCount: wmModel === 1 ? 2 : wmModel === 2 ? 4 : 8
    readonly property bool smallMixer: wmModel === 1 || wmModel === 2
    readonly property bool setupMode: appState.appMode === AppState.SetupMode
    readonly property bool goLive: appState.appMode === AppState.GoLiveMode
    property alias messageDialog: messageDialog
    property alias systemRect: systemRect
    property alias monitorRow: monitorRow

    // The groups a drop may go to: the mains and subs and the shown monitors.
    function dropGroups() {
        var groups = [leftMain, rightMain, leftSubs, rightSubs]
        for (var i = 0; i < modelCount; ++i) {
            var monitor = monitors.itemAt(i)
            if (monitor)
                groups.push(monitor)
        }
        return groups
    }

    // The one drop group under the point of src; null for none or several.
    function findGroupIn(src, x, y) {
        var found = null
        var groups = dropGroups()
        for (var i = 0; i < groups.length; ++i) {
            if (!groups[i].visible || !mainPanelRoot.isInMapped(src, groups[i], x, y))
                continue
            if (found)
                return null
            found = groups[i]
        }
        return found
    }

    function findValidGroup(isSub) {
        return isSub ? leftSubs : leftMain
    }

    // Whether the placement area shows a group of the type: only as many
    // monitors as the mixer has.
    function hasGroup(type) {
        if (type >= QmlEnums.Monitor1 && type <= QmlEnums.Monitor8)
            return type - QmlEnums.Monitor1 < modelCount
        return type === QmlEnums.LeftMain || type === QmlEnums.RightMain || type === QmlEnums.LeftSubs
            || type === QmlEnums.RightSubs
    }

    function groupForType(type) {
        switch (type) {
        case QmlEnums.LeftMain:
            return leftMain
        case QmlEnums.RightMain:
            return rightMain
        case QmlEnums.LeftSubs:
            return leftSubs
        case QmlEnums.RightSubs:
            return rightSubs
        }
        if (type >= QmlEnums.Monitor1 && type <= QmlEnums.Monitor8)
            return monitors.itemAt(type - QmlEnums.Monitor1)
        return null
    }

    function addSpeakerToGroup(type) {
        var group = groupForType(type)
        if (group)
            group.addSpeaker()
        speakersModel.selectedSpeaker = null
    }

    Connections {
        target: appState
        function onAppModeChanged() {
            if (speakersModel.selectedGroupType === QmlEnums.SystemGroup && root.setupMode)
                speakersModel.selectedGroupType = QmlEnums.None
            if (root.goLive && !appState.inMixerMode)
                speakersModel.refreshFullSystemGrpModel()
        }
    }

    Connections {
        target: onBoardingWizard
        function onCurrentStepChanged(currentStep) {
            if (currentStep === "OB_FULL_SYSTEM" || currentStep === "OB_FULL_SYSTEM_NOACTION") {
                onboardingBase.offsetX = 5 * scaleFactor
                onboardingBase.offsetY = 5 * scaleFactor
                onboardingBase.hilitItem = systemRect
                if (speakersModel.selectedSpeaker) {
                    speakersModel.selectedSpeaker = null
                    speakersModel.selectedGroupType = QmlEnums.SystemGroup
                }
            } else if (currentStep === "OB_SPEAKER_IN_SYSTEM" || currentStep === "OB_SPEAKER_MAIN_GROUP") {
                onboardingBase.hilitItem = leftMain
            } else if (currentStep === "OB_SPEAKER_IN_MONITOR" || currentStep === "OB_MONITOR_AREA") {
                onboardingBase.hilitItem = monitorRow
            }
        }
    }

    // A click outside every group, in set-up on the loudspeaker page.
    MouseArea {
        anchors.fill: parent
        onClicked: {
            if (!root.setupMode || appState.inMixerMode)
                return
            speakersModel.editSpeakers = true
            speakersModel.selectedGroupType = QmlEnums.None
            speakersModel.selectedSpeaker = null
        }
    }

    Item {
        id: area
        objectName: "placementArea"
        anchors.centerIn: parent
        width: parent.width * (root.rightColumnShown ? 0.96 : 0.94)
        height: parent.height * 0.94

        Rectangle {
            id: systemRect
            objectName: "systemRect"
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            height: parent.height * 0.65
            color: "#071623"
            radius: 10 * scaleFactor
            border.width: 2 * scaleFactor
            border.color: speakersModel.selectedGroupType === QmlEnums.SystemGroup && root.goLive
                          && speakersModel.fullSystemDevicesCount > 0 ? "#32B5E4" : "#000000"

            readonly property real groupWidth: width * (root.rightColumnShown ? 0.47 : 0.48)
            readonly property real groupHeight: height * 0.46
            readonly property real edge: (width - 2 * groupWidth) / 4

            MouseArea {
                anchors.fill: parent
                onClicked: {
                    if (root.goLive && speakersModel.fullSystemDevicesCount > 0)
                        speakersModel.editSpeakers = false
                    if (!speakersModel.editSpeakers) {
                        if (root.goLive)
                            speakersModel.selectedGroupType = QmlEnums.SystemGroup
                        else if (root.setupMode) {
                            speakersModel.editSpeakers = true
                            speakersModel.selectedGroupType = QmlEnums.None
                        }
                    }
                    speakersModel.selectedSpeaker = null
                }
            }

            Text {
                anchors.centerIn: parent
                text: "Full System"
                color: "white"
                font.family: "Helvetica-Light"
                font.pixelSize: 18 * fontFactor
            }

            DropGroup {
                id: leftMain
                objectName: "leftMain"
                x: systemRect.edge
                y: (systemRect.height / 2 - height) / 2
                width: systemRect.groupWidth
                height: systemRect.groupHeight
                model: mainsLeftGroupModel
                labeltext: "Left Main"
                keysList: ["KWD312", "KWD315", "KWD325", "KWD335"]
            }
            DropGroup {
                id: rightMain
                objectName: "rightMain"
                x: systemRect.width - systemRect.edge - width
                y: leftMain.y
                width: systemRect.groupWidth
                height: systemRect.groupHeight
                model: mainsRightGroupModel
                labeltext: "Right Main"
                keysList: leftMain.keysList
            }
            DropGroup {
                id: leftSubs
                objectName: "leftSubs"
                x: leftMain.x
                y: systemRect.height / 2 + leftMain.y
                width: systemRect.groupWidth
                height: systemRect.groupHeight
                model: subsLeftGroupModel
                labeltext: "Left Sub"
                keysList: ["KWD315SBW", "KWD318SBW"]
            }
            DropGroup {
                id: rightSubs
                objectName: "rightSubs"
                x: rightMain.x
                y: leftSubs.y
                width: systemRect.groupWidth
                height: systemRect.groupHeight
                model: subsRightGroupModel
                labeltext: "Right Sub"
                keysList: leftSubs.keysList
            }

            // Covers the frame while the system is muted; nothing mutes it yet.
            BrushedRectangle {
                objectName: "mutingHatch"
                anchors.fill: parent
                visible: false
                z: zmuting
            }
        }

        Row {
            id: monitorRow
            objectName: "monitorRow"
            anchors.top: systemRect.bottom
            anchors.topMargin: parent.height * 0.03
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: area.width * (root.smallMixer ? (root.rightColumnShown ? 0.04 : 0.03)
                                                   : (root.rightColumnShown ? 0.009 : 0.011))

            Repeater {
                id: monitors
                model: root.modelCount
                DropGroup {
                    objectName: "monitor" + (index + 1)
                    width: area.width * (root.rightColumnShown ? 0.117 : 0.115)
                    height: monitorRow.height
                    model: speakersModel.monsAtAux(index + 1)
                    labeltext: "Monitor  " + (index + 1)
                    keysList: ["KWD312", "KWD315"]
                }
            }
        }
    }

    StyledMessageBox {
        id: messageDialog
        objectName: "messageDialog"
        x: (root.width - width) / 2
        y: (root.height - height) / 2
        okVis: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

        function show(message) {
            text = message
            open()
        }
    }
}
