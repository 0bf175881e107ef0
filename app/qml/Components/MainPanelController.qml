import QtQuick 2.15
import QvControls 1.0
import "../panels"

// The loudspeaker page: the list of loudspeakers on the left, the placement
// area in the middle with the panels that slide in over it, the strip or the
// edit column on the right, and the drag image, device menu and prompts that
// the list and the drop groups share.
Item {
    id: mainPanelRoot

    readonly property int groupType: speakersModel.selectedGroupType
    readonly property var selectedSpeaker: speakersModel.selectedSpeaker
    readonly property var speaker: speakersModel.selectedSpeaker
    readonly property bool isMonitor: speaker ? speaker.isMonitor() : false
    readonly property int fullSysDeviceCount: speakersModel.fullSystemDevicesCount
    readonly property bool onLandingScreen: true
    // One of the page's matching or settings questions is open.
    readonly property bool asking: speakerPrompts.anyOpen
    readonly property real columnWidth: 157 * scaleFactor
    readonly property real delBtnSize: 0.029 * createSpeakersPanel.width
    readonly property real defBtnWidth: 84 * scaleFactor
    readonly property real defBtnHeight: 31.5 * scaleFactor
    readonly property real fs8: 8 * fontFactor
    readonly property real fs9: 9 * fontFactor
    readonly property real fs10: 10 * fontFactor
    readonly property real fs12: 12 * fontFactor
    readonly property real fs14: 14 * fontFactor
    readonly property real fs16: 16 * fontFactor
    readonly property real fs18: 18 * fontFactor
    readonly property real fs28: 28 * fontFactor
    readonly property real faderHandleWidth: 40 * scaleFactor
    readonly property real faderHandleHeight: 66.7 * scaleFactor
    readonly property real faderReadoutHeight: 20 * scaleFactor
    readonly property real sliderWidth: 5 * scaleFactor
    readonly property int zbehind: 1
    readonly property int znormal: 2
    readonly property int zmuting: 3
    readonly property int zcombobox: 5
    readonly property int zselection: 8
    readonly property int zforemost: 10
    readonly property bool goLiveOnSpeakers: appState.appMode === AppState.GoLiveMode && !appState.inMixerMode
    property bool showFlyout: false
    property alias createSpeakersPanel: createSpeakersPanel
    property alias speakersPanel: speakersPanel
    property alias deviceMenu: idDeviceMenu
    property alias dragImage: dragTarget

    signal mainPanelMouseClick(var mouse)

    // Rounds with a power of ten, so that zero never shows a minus sign.
    function toFixed(number, precision) {
        var scale = Math.pow(10, precision)
        var rounded = Math.round(number * scale) / scale
        if (rounded === 0)
            rounded = 0
        return rounded.toFixed(precision)
    }

    function isInMapped(src, dest, x, y) {
        var p = src.mapToItem(dest, x, y)
        return insideQuickItem(dest, p.x, p.y)
    }

    function insideQuickItem(dest, x, y) {
        return x >= 0 && x <= dest.width && y >= 0 && y <= dest.height
    }

    // The device menu belongs to the page it was opened on: a panel sliding
    // in covers its loudspeaker, and another mode, side or list moves the
    // item it points at away.
    Connections {
        target: appState
        function onInMixerModeChanged() {
            idDeviceMenu.showMenu = false
            appState.setPageState(AppState.Speakers)
        }
        function onPageStateChanged() {
            if (appState.pageState !== AppState.Speakers)
                idDeviceMenu.showMenu = false
        }
        function onAppModeChanged() {
            idDeviceMenu.showMenu = false
        }
        function onDevPanelStateChanged() {
            idDeviceMenu.showMenu = false
        }
    }
    Connections {
        target: mixerModel
        function onInDeviceViewChanged() {
            idDeviceMenu.showMenu = false
        }
    }

    Connections {
        target: onBoardingWizard
        function onCurrentStepChanged(currentStep) {
            if (currentStep === "OB_DISCOVERED_SPEAKERS" || currentStep === "OB_SPEAKER_DRAG_DROP") {
                onboardingBase.offsetY = 30 * scaleFactor
                onboardingBase.hilitItem = speakerInstrumentListItem
            } else if (currentStep === "OB_MASTER_STRIP") {
                onboardingBase.hilitItem = speakerMasterStrip
            }
        }
    }

    // A click that nothing on the page takes, in edit mode, ends the selection.
    MouseArea {
        anchors.fill: parent
        onClicked: {
            if (speakersModel.editSpeakers)
                speakersModel.selectedSpeaker = null
        }
    }

    Item {
        id: idSpeakerSlidingPanel
        objectName: "speakerSlidingPanel"
        anchors.fill: parent
        visible: !mixerModel.inDeviceView && !appState.inMixerMode

        Item {
            id: speakerInstrumentListItem
            objectName: "speakerInstrumentListItem"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: visible ? 177 * scaleFactor : 0
            visible: appState.appMode === AppState.SetupMode
            z: zselection

            SpeakersPanel {
                id: speakersPanel
                objectName: "speakersPanel"
                anchors.fill: parent
            }
        }

        Item {
            id: centralArea
            objectName: "centralArea"
            anchors.left: speakerInstrumentListItem.right
            anchors.right: idSpeakerRightColumn.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            clip: true

            CreateLoudspeakers {
                id: createSpeakersPanel
                objectName: "createSpeakersPanel"
                anchors.fill: parent
                rightColumnShown: idSpeakerRightColumn.visible
            }

            // Where a shown panel's left edge stops: the placement area's
            // left strip stays in sight beside it.
            Item {
                id: panelShowEdge
                x: 60 * scaleFactor
            }

            // The equaliser, delay and settings panels slide in from the right.
            Repeater {
                model: [
                    { name: "eqPanel", pages: [AppState.ChEQ, AppState.GroupEQ] },
                    { name: "delayPanel", pages: [AppState.GroupDelay] },
                    { name: "settingsPanel", pages: [AppState.SpeakerSetting] }
                ]
                Item {
                    id: slidingPanel
                    objectName: modelData.name
                    readonly property bool shown: modelData.pages.indexOf(appState.pageState) >= 0
                    width: centralArea.width - panelShowEdge.x
                    height: centralArea.height
                    visible: shown || slider.sliding
                    z: znormal
                    SlidabilityControl {
                        id: slider
                        objectName: modelData.name + "Slider"
                        sliderTarget: slidingPanel
                        sliderLeftHide: centralArea.right
                        sliderLeftShow: panelShowEdge.left
                        state: slidingPanel.shown ? "SHOWLEFT" : "HIDELEFT"
                    }
                    Loader {
                        anchors.fill: parent
                        active: parent.visible
                        sourceComponent: [eqPanelComponent, delayPanelComponent, settingsPanelComponent][index]
                    }
                }
            }
        }

        Item {
            id: idSpeakerRightColumn
            objectName: "speakerRightColumn"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            visible: devicesSelected || (goLiveOnSpeakers && fullSysDeviceCount > 0)
            width: visible ? columnWidth : 0
            readonly property bool devicesSelected: speakersPanel.selectedDevice !== null

            SpeakerEdit {
                id: speakerEdit
                objectName: "speakerEdit"
                anchors.fill: parent
                typeStr: selectedSpeaker ? selectedSpeaker.modelName : ""
                visible: selectedSpeaker !== null && appState.appMode === AppState.SetupMode
            }

            SpeakersChannelStrip {
                id: speakerMasterStrip
                objectName: "speakerMasterStrip"
                anchors.fill: parent
                visible: goLiveOnSpeakers && (fullSysDeviceCount > 0 || selectedSpeaker !== null)
            }
        }
    }

    Component {
        id: eqPanelComponent
        PEQPanel {
            objectName: "speakerEqPanel"
        }
    }

    Component {
        id: delayPanelComponent
        DelayPanel {}
    }

    Component {
        id: settingsPanelComponent
        SpeakerBackPanelSetting {}
    }

    DeviceMenu {
        id: idDeviceMenu
        objectName: "deviceMenu"
        placementArea: createSpeakersPanel
        matchPrompt: speakerPrompts.pushpullsingle
        onShowMenuChanged: {
            if (!showMenu)
                dropGroup = null
        }
    }

    Rectangle {
        id: dragTarget
        objectName: "dragTarget"
        property bool allowed: true
        // The dragged loudspeaker's picture: without it the image was a
        // small blot that did not say what was being moved.
        property string picture

        function centreOn(point) {
            x = point.x - width / 2
            y = point.y - height / 2
        }

        width: 40 * qResolution.visibleRatio
        height: 80 * qResolution.visibleRatio
        radius: 4
        opacity: 0.5
        color: QmlColors.speakerColor
        visible: false
        z: zselection

        Image {
            objectName: "dragPicture"
            anchors.fill: parent
            anchors.margins: 2
            source: dragTarget.picture
            fillMode: Image.PreserveAspectFit
        }

        // The drop is refused here: a white circle struck through.
        Rectangle {
            objectName: "refusedMark"
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.height)
            height: width
            radius: width / 2
            color: "transparent"
            border.color: "white"
            border.width: 3
            visible: !dragTarget.allowed
            Rectangle {
                anchors.centerIn: parent
                width: parent.width
                height: 3
                color: "white"
                rotation: -45
            }
        }
    }

    Rectangle {
        id: disableMask
        objectName: "speakerDisableMask"
        anchors.fill: parent
        color: "black"
        opacity: 0.6
        visible: false
        z: zforemost
        MouseArea {
            anchors.fill: parent
        }
    }

    SpeakerPrompts {
        id: speakerPrompts
        objectName: "speakerPrompts"
        mask: disableMask
        z: zforemost
    }

    // Reports every press on the page and lets it through.
    MouseArea {
        anchors.fill: parent
        z: zforemost + 1
        propagateComposedEvents: true
        onPressed: {
            mainPanelRoot.mainPanelMouseClick(mouse)
            mouse.accepted = false
        }
    }
}
