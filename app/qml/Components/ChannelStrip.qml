import QtQuick 2.15
import QtQml 2.15
import QtQuick.Controls 2.15
import QvControls 1.0
import ChannelInfo 1.0
import "../CustomControls"
import "../Popups"

// One input channel of the mixer's channel list: its header, its controls
// and the strip-level behaviour (drops, the action popup, the dynamics view).
// Aux-send mode shows and edits the channel's send to the selected aux bus.
ChannelStripBase {
    id: cStripRootItem

    property QtObject channel: null
    property alias cInfo: info
    property alias chControl: chControls
    readonly property Item presetControls: presetSelectionLoader.item
    // The actions popup exists once it was first opened.
    readonly property QtObject channelActionPopup: actionPopupLoader.item
    readonly property Item editActionButton: channelActionPopup ? channelActionPopup.editButton : null
    readonly property Item deleteActionButton: channelActionPopup ? channelActionPopup.deleteButton : null
    readonly property Item groupActionButton: channelActionPopup ? channelActionPopup.groupButton : null
    readonly property Item pairActionButton: channelActionPopup ? channelActionPopup.pairButton : null
    readonly property Item dynamicsActionButton: channelActionPopup ? channelActionPopup.dynamicsButton : null
    // The strip whose menu started grouping or pairing: its selection
    // button is the one the tip points at.
    property int chCurrentIndex: -1
    // The preamp writes at most once in this period while it turns, the
    // held fader once in its own.
    property int preampInterval: 50
    property int faderInterval: 20

    readonly property int channelIndex: channel ? channel.channelIndex : -1
    readonly property bool auxSendMode: mixerModel.auxSendMode
    readonly property bool setupMode: appState.appMode === AppState.SetupMode
    readonly property bool metersOff: mixerModel.isDisconnected || mixerModel.inOfflineMode
    readonly property bool ungrouped: channel !== null && channel.group === -1
    readonly property bool paired: channel !== null && channel.stereoIndex !== -1

    channelView: channel ? channel.channelView : ChannelInfo.EmptyView
    channelNumberText: "CH " + (channelIndex + 1)
    expanded: channelView === ChannelInfo.ExpandedView

    function setView(view) {
        channel.channelView = view
    }

    function edit() {
        setView(ChannelInfo.ExpandedView)
        mixerModel.fetchPresetList(channelIndex)
        channelActionPopupItem.close()
    }

    function openRemovePrompt() {
        channelRemovePopup.channelIndex = channelIndex
        channelRemovePopup.channelTypeName = channel.typeName
        channelRemovePopup.open()
    }

    // What a drop of the scene's drag item on this strip means.
    function dropped(source) {
        if (source.channelIndex === -1) {
            if (channelView !== ChannelInfo.EmptyView) {
                channelReplacePopup.instrumentType = source.instrumentType
                channelReplacePopup.instrument = source.instrument
                channelReplacePopup.channelIndex = channelIndex
                channelReplacePopup.open()
            } else {
                mixerModel.addInstrumentAtChannelSlot(channelIndex, source.instrument, source.instrumentType)
            }
        } else if (source.channelIndex === channelIndex) {
            console.info("Drag & dropped to same Channel, hence ingnoring action.")
        } else if (channelView === ChannelInfo.EmptyView) {
            mixerModel.moveChannel(source.channelIndex, channelIndex)
        } else {
            dragDropActionPopup.channel1 = source.channelIndex
            dragDropActionPopup.channel2 = channelIndex
            dragDropActionPopup.open()
        }
    }

    // The tips of the dynamics view's tabs, in tab order.
    readonly property var advancedSteps: ["OB_EQ", "OB_DYN", "OB_FX"]

    // Channel 1's dynamics view explains its tabs the first time each is shown.
    function offerTabTip(tab) {
        if (channelIndex !== 0 || auxSendMode || tab < 0 || tab >= advancedSteps.length)
            return
        if (!onBoardingWizard.isStepShown(advancedSteps[tab]))
            onBoardingWizard.show(advancedSteps[tab], true)
    }

    function followOnboarding(step) {
        if (auxSendMode || !channel || channel.channelState !== ChannelInfo.Normal)
            return
        if (channelIndex === 0) {
            var actionSteps = ["OB_EDIT_ACTION", "OB_DELETE_ACTION", "OB_GROUP_ACTION", "OB_PAIR_ACTION",
                               "OB_DYNAMICS_ACTION"]
            if (actionSteps.indexOf(step) >= 0) {
                setView(ChannelInfo.NormalView)
                channelActionPopupItem.openForMode()
            } else {
                channelActionPopupItem.close()
                if (step === "OB_CHANNEL_STRIP" || step === "OB_CHANNEL_MENU")
                    setView(ChannelInfo.NormalView)
                var tab = advancedSteps.indexOf(step)
                if (tab >= 0 && channelView !== ChannelInfo.EmptyView) {
                    setView(ChannelInfo.DynamicView)
                    // A view made later opens on the step's tab itself.
                    if (dynamicsArea.item)
                        dynamicsArea.item.tabBar.currentIndex = tab
                    onboardingBase.offsetY = 10 * scaleFactor
                }
            }
        } else if (channelIndex === chCurrentIndex && (step === "OB_PAIRING_BUTTON" || step === "OB_GROUPING_BUTTON")) {
            channelActionPopupItem.close()
            onboardingBase.hilitItem = info.groupSelectButton
        }
    }

    onChannelViewChanged: {
        if (channelView !== ChannelInfo.EmptyView)
            return
        channelActionPopupItem.close()
    }

    Connections {
        target: appState
        function onAppModeChanged() {
            if (appState.appMode === AppState.GoLiveMode && cStripRootItem.channel
                    && cStripRootItem.channelView > ChannelInfo.NormalView)
                cStripRootItem.setView(ChannelInfo.NormalView)
        }
    }

    Connections {
        target: onBoardingWizard
        function onCurrentStepChanged(currentStep) {
            cStripRootItem.followOnboarding(currentStep)
        }
    }

    ChannelStripInfo {
        id: info
        anchors.top: parent.top
        anchors.left: parent.left
        width: cStripRootItem.expanded ? parent.width : 136 * scaleFactor
        channelView: cStripRootItem.channelView
        colorCoding: cStripRootItem.channel ? cStripRootItem.channel.colorCoding : "transparent"
        channelInfoImgSrc: cStripRootItem.channel ? cStripRootItem.channel.imageSource : ""
        channelInstrumentText: cStripRootItem.channel ? cStripRootItem.channel.typeName : ""
        channelNameText: cStripRootItem.channel ? cStripRootItem.channel.userName : ""
        channelInputNameText: cStripRootItem.channel ? cStripRootItem.channel.inputName : ""
        channelPresetText: cStripRootItem.channel ? cStripRootItem.channel.presetName : ""
        editButton.objectName: "btnChannelActions" + (cStripRootItem.channelIndex + 1)
        okButton.visible: cStripRootItem.setupMode
        groupSelectButton.visible: mixerModel.multiSelectMode && cStripRootItem.ungrouped
        groupSelectButton.enabled: cStripRootItem.channelView !== ChannelInfo.EmptyView
        groupSelectButton.checked: cStripRootItem.channel ? cStripRootItem.channel.selectedforGrouping : false
        groupSelectButton.onClicked: cStripRootItem.channel.selectedforGrouping = !cStripRootItem.channel.selectedforGrouping
        // The selection tip asks for several strips: it leaves the names and
        // controls of every strip in view readable, not only this head's.
        selectionTipArea: {
            for (var p = cStripRootItem.parent; p; p = p.parent) {
                if (p.clip)
                    return p
            }
            return null
        }
        onNameEdited: cStripRootItem.channel.userName = text
        editButton.onClicked: {
            if (cStripRootItem.setupMode && !cStripRootItem.auxSendMode && cStripRootItem.channelIndex === 0
                    && cStripRootItem.channel.channelState === ChannelInfo.Normal && cStripRootItem.ungrouped
                    && !cStripRootItem.paired)
                onBoardingWizard.show("OB_EDIT_ACTION")
            channelActionPopupItem.openForMode()
        }
        closeButton.onClicked: cStripRootItem.setView(ChannelInfo.NormalView)
        okButton.onClicked: cStripRootItem.openRemovePrompt()
        editShortcut.onDoubleClicked: cStripRootItem.edit()
        dragArea.enabled: cStripRootItem.setupMode && cStripRootItem.ungrouped && !mixerModel.multiSelectMode
                          && !cStripRootItem.auxSendMode
        dragArea.drag.target: dragItem
        dragArea.onPressed: {
            dragItem.reset()
            dragItem.imgSource = cStripRootItem.channel.imageSource
            dragItem.channelIndex = cStripRootItem.channelIndex
            rootWindow.dragMouseArea = info.dragArea
        }
        dragArea.onPositionChanged: {
            var at = info.dragArea.mapToItem(dragItem.parent, mouse.x, mouse.y)
            dragItem.x = at.x
            dragItem.y = at.y - dragItem.height
        }
        dragArea.onReleased: dragItem.Drag.drop()
    }

    ChannelStripControls {
        id: chControls
        anchors.top: info.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        height: parent.height - info.height
        visible: cStripRootItem.channelView !== ChannelInfo.EmptyView
        channelView: cStripRootItem.channelView
        expanded: cStripRootItem.expanded
        channelNumber.text: "CH " + (cStripRootItem.channelIndex + 1)
        phantomIcon.source: cStripRootItem.channel && cStripRootItem.channel.phantom ? "qrc:///Icons/PhantomOn.png"
                                                                                      : "qrc:///Icons/PhantomOff.png"
        showPreAmp: !cStripRootItem.auxSendMode
        preAmp.valueText: cStripRootItem.channel ? cStripRootItem.channel.inputGaininDb : ""
        pan.visible: !cStripRootItem.auxSendMode
        showPrePost: cStripRootItem.auxSendMode
        prePostButton.checked: cStripRootItem.channel ? cStripRootItem.channel.auxSendPrePost : false
        prePostButton.onClicked: {
            if (cStripRootItem.channel)
                cStripRootItem.channel.auxSendPrePost = !chControls.prePostButton.checked
        }
        mute.checked: cStripRootItem.channel ? (cStripRootItem.auxSendMode ? cStripRootItem.channel.auxSendMute
                                                                          : cStripRootItem.channel.mute) : false
        mute.onClicked: {
            if (cStripRootItem.auxSendMode)
                cStripRootItem.channel.auxSendMute = !cStripRootItem.channel.auxSendMute
            else
                cStripRootItem.channel.mute = !cStripRootItem.channel.mute
        }
        solo.checked: cStripRootItem.channel ? cStripRootItem.channel.solo : false
        solo.onClicked: cStripRootItem.channel.solo = !cStripRootItem.channel.solo
        vuMeter.level: !cStripRootItem.channel || cStripRootItem.metersOff ? 0
                       : (cStripRootItem.auxSendMode ? cStripRootItem.channel.auxSendVuPost
                                                     : cStripRootItem.channel.vuPostFader)
        vuMeterR.visible: false
        fader.handleColor: cStripRootItem.auxSendMode ? "#F5A623" : "#33B5E5"
        fader.backgroundColor: "#2e414f"
    }

    // The controls follow the channel one way each: a report never moves a
    // control under the user's hand, and a user move writes once.
    QtObject {
        id: coupling
        property bool fromModel: false

        function faderLevel() {
            return cStripRootItem.auxSendMode ? cStripRootItem.channel.auxSendGain : cStripRootItem.channel.gain
        }
        function show(control, value) {
            fromModel = true
            control.value = value
            fromModel = false
        }
        function showAll() {
            if (!cStripRootItem.channel)
                return
            show(chControls.fader, faderLevel())
            show(chControls.preAmp, cStripRootItem.channel.inputGain)
            show(chControls.pan, cStripRootItem.channel.pan)
        }
    }

    Component.onCompleted: {
        coupling.showAll()
        if (!onBoardingWizard.isStepShown(onBoardingWizard.stepID))
            followOnboarding(onBoardingWizard.stepID)
    }
    onChannelChanged: coupling.showAll()
    onAuxSendModeChanged: {
        if (channel && !chControls.fader.pressed)
            coupling.show(chControls.fader, coupling.faderLevel())
    }

    Connections {
        target: cStripRootItem.channel
        function onGainChanged() {
            if (!cStripRootItem.auxSendMode && !chControls.fader.pressed)
                coupling.show(chControls.fader, cStripRootItem.channel.gain)
        }
        function onAuxSendGainChanged() {
            if (cStripRootItem.auxSendMode && !chControls.fader.pressed)
                coupling.show(chControls.fader, cStripRootItem.channel.auxSendGain)
        }
        function onInputGainChanged() {
            if (!preampTimer.running)
                coupling.show(chControls.preAmp, cStripRootItem.channel.inputGain)
        }
        function onPanChanged() {
            coupling.show(chControls.pan, cStripRootItem.channel.pan)
        }
    }

    // The writer is told in this order, so that a release writes the held
    // position before the fader shows the channel again.
    Connections {
        target: chControls.fader
        function onValueChanged() {
            if (coupling.fromModel || !chControls.fader.pressed)
                return
            faderPacer.position = chControls.fader.value
            faderPacer.moved()
        }
        function onPressedChanged() {
            faderPacer.position = chControls.fader.value
            faderPacer.pressed = chControls.fader.pressed
        }
    }

    PacedWriter {
        id: faderPacer
        objectName: "faderPacer"
        interval: cStripRootItem.faderInterval
        whilePressedOnly: true
        onWrite: {
            if (cStripRootItem.auxSendMode)
                cStripRootItem.channel.auxSendGain = value
            else
                cStripRootItem.channel.gain = value
        }
    }

    Connections {
        target: chControls.preAmp
        function onValueChanged() {
            if (!coupling.fromModel && !preampTimer.running)
                preampTimer.start()
        }
    }

    Connections {
        target: chControls.pan
        function onValueChanged() {
            if (!coupling.fromModel)
                cStripRootItem.channel.pan = chControls.pan.value
        }
    }

    Timer {
        id: preampTimer
        objectName: "preampTimer"
        interval: cStripRootItem.preampInterval
        onTriggered: cStripRootItem.channel.inputGain = chControls.preAmp.value
    }

    // Made only while the strip is expanded: most strips never are.
    Loader {
        id: presetSelectionLoader
        active: cStripRootItem.expanded
        anchors.top: info.bottom
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: parent.width / 2
        sourceComponent: PresetSelection {
            objectName: "presetSelection"
            phantom.checked: cStripRootItem.channel ? cStripRootItem.channel.phantom : false
            phantom.onClicked: cStripRootItem.channel.phantom = !cStripRootItem.channel.phantom
        }
    }

    // The EQ, DYNAMICS and FX pages, made only while they are shown.
    Loader {
        id: dynamicsArea
        objectName: "dynamicsArea"
        active: cStripRootItem.channelView === ChannelInfo.DynamicView
        anchors.left: parent.left
        anchors.leftMargin: 145 * scaleFactor
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        onLoaded: {
            if (cStripRootItem.channelIndex !== 0 || cStripRootItem.auxSendMode)
                return
            // Opened by a tab's own step, the view shows that tab.
            var tab = cStripRootItem.advancedSteps.indexOf(onBoardingWizard.stepID)
            item.tabBar.currentIndex = Math.max(tab, 0)
            if (tab < 0)
                cStripRootItem.offerTabTip(0)
        }
        sourceComponent: ChannelDynamicsArea {
            mixerChModel: cStripRootItem.channel
            tabBar.onCurrentIndexChanged: cStripRootItem.offerTabTip(tabBar.currentIndex)
            expanded: cStripRootItem.channelView === ChannelInfo.DynamicView
            presetName: cStripRootItem.channel ? cStripRootItem.channel.presetName : ""
            onCollapse: cStripRootItem.setView(ChannelInfo.NormalView)
            presetListOpen: presetPopupsLoader.item ? presetPopupsLoader.item.popup.visible : false
            onPresetButtonClicked: {
                var list = presetPopupsLoader.item.popup
                list.visible ? list.close() : list.open()
            }
        }
    }

    // The channel's preset list and save window, made with the dynamics view
    // that opens them.
    Loader {
        id: presetPopupsLoader
        active: cStripRootItem.channelView === ChannelInfo.DynamicView
        sourceComponent: ChannelPresetPopups {
            objectName: "channelPresetPopups"
            channel: cStripRootItem.channel
        }
    }

    // The actions popup and the preset popups are made the first time they open.
    Loader {
        id: actionPopupLoader
        active: false
        sourceComponent: Component {
        ChannelActionPopup {
            x: info.width
            y: info.editButton.y
            channelIndex: cStripRootItem.channelIndex
            setupMode: cStripRootItem.setupMode
            auxSendMode: cStripRootItem.auxSendMode
            onEditClicked: cStripRootItem.edit()
            onDeleteClicked: {
                close()
                cStripRootItem.openRemovePrompt()
            }
            // Ungrouping and unpairing replace this strip: they come last.
            onGroupClicked: {
                close()
                if (cStripRootItem.channel.group !== -1) {
                    mixerModel.unGroup(cStripRootItem.channelIndex)
                    return
                }
                mixerModel.groupingMode = true
                mixerModel.multiSelectMode = true
                if (!onBoardingWizard.isStepShown("OB_GROUPING_BUTTON")) {
                    cStripRootItem.chCurrentIndex = cStripRootItem.channelIndex
                    onBoardingWizard.show("OB_GROUPING_BUTTON")
                }
            }
            onPairClicked: {
                close()
                if (cStripRootItem.channel.getPairId() !== -1) {
                    mixerModel.unPair(cStripRootItem.channelIndex)
                    return
                }
                mixerModel.groupingMode = false
                mixerModel.multiSelectMode = true
                if (!onBoardingWizard.isStepShown("OB_PAIRING_BUTTON")) {
                    cStripRootItem.chCurrentIndex = cStripRootItem.channelIndex
                    onBoardingWizard.show("OB_PAIRING_BUTTON")
                }
            }
            onDynamicsClicked: {
                cStripRootItem.setView(ChannelInfo.DynamicView)
                close()
                mixerModel.fetchPresetList(cStripRootItem.channelIndex)
            }
        }
        }
    }

    QtObject {
        id: channelActionPopupItem
        function openForMode() {
            actionPopupLoader.active = true
            actionPopupLoader.item.openForMode()
        }
        function close() {
            if (actionPopupLoader.item)
                actionPopupLoader.item.close()
        }
    }

    DropArea {
        id: dropArea
        objectName: "dropArea"
        anchors.fill: parent
        z: 100
        enabled: cStripRootItem.ungrouped && cStripRootItem.channelIndex >= 0 && !mixerModel.multiSelectMode
                 && !cStripRootItem.paired
        onEntered: cStripRootItem.dragDropHighlight = true
        onExited: cStripRootItem.dragDropHighlight = false
        onDropped: {
            drop.accept()
            cStripRootItem.dragDropHighlight = false
            cStripRootItem.dropped(drop.source)
        }

        Rectangle {
            anchors.fill: parent
            radius: cStripRootItem.radius
            color: "transparent"
            border.color: "#3a6969"
            border.width: 1
            visible: dropArea.containsDrag
        }
    }
}
