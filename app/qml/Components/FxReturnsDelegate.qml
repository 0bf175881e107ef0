import QtQuick 2.15
import QtQml 2.15
import QtQuick.Controls 2.15
import QvControls 1.0
import ChannelInfo 1.0
import "../CustomControls"

// One effect return in the mixer's channel list: the return of an effect
// slot into the mix, with its fader, balance, mute, solo and meters. Expanded
// it lists the slot's effect presets; its dynamics view has the return's
// equaliser, its dynamics and the settings of the slot's effect. Aux-send
// mode shows and edits the return's send to the selected aux bus.
ChannelStripBase {
    id: fxStripRoot

    property QtObject channel: mixerChannel
    property alias info: cStripInfo
    property alias controls: chControls
    // The effect preset list exists while the strip is expanded.
    readonly property Item presetList: presetListLoader.item
    // The actions popup exists once it was first opened.
    readonly property QtObject channelActionPopup: actionPopupLoader.item
    readonly property Item dynamicsArea: dynamicsLoader.item
    readonly property Item presetPopups: presetPopupsLoader.item
    // The dynamics view opens on the page last chosen, at first the effect.
    property int dynamicsTab: 2

    readonly property int channelIndex: channel ? channel.channelIndex : -1
    readonly property QtObject fxPreset: channel ? channel.fxReturnsPreset : null
    readonly property var fxPresetNames: fxPreset ? fxPreset.presetNameList : []
    readonly property bool auxSendMode: mixerModel.auxSendMode
    readonly property bool metersOff: mixerModel.isDisconnected || mixerModel.inOfflineMode

    function setView(view) {
        channel.channelView = view
    }

    height: parent ? parent.height : 600 * scaleFactor
    channelView: channel ? channel.channelView : ChannelInfo.EmptyView
    channelNumberText: "FX"
    expanded: channelView === ChannelInfo.ExpandedView

    Connections {
        target: appState
        function onAppModeChanged() {
            if (appState.appMode === AppState.GoLiveMode && fxStripRoot.channelView > ChannelInfo.NormalView)
                fxStripRoot.setView(ChannelInfo.NormalView)
        }
    }

    ChannelStripInfo {
        id: cStripInfo
        anchors.top: parent.top
        anchors.left: parent.left
        width: fxStripRoot.expanded ? parent.width : 137 * scaleFactor
        channelView: fxStripRoot.channelView
        groupSelectButton.visible: false
        groupSelectButton.enabled: false
        dragArea.enabled: false
        colorCoding: fxStripRoot.channel.colorCoding
        channelInfoImgSrc: fxStripRoot.channel.imageSource
        channelInstrumentText: fxStripRoot.channel.typeName
        channelNameText: fxStripRoot.channel.userName
        channelInputNameText: "Ferrow"
        channelPresetText: fxStripRoot.fxPreset ? fxStripRoot.fxPreset.presetName : ""
        onNameEdited: fxStripRoot.channel.userName = text
        editButton.objectName: "btnChannelActions" + (fxStripRoot.channelIndex + 1)
        editButton.onClicked: {
            actionPopupLoader.active = true
            actionPopupLoader.item.openForMode()
        }
        editShortcut.onDoubleClicked: fxStripRoot.setView(ChannelInfo.ExpandedView)
        okButton.visible: false
        closeButton.onClicked: fxStripRoot.setView(ChannelInfo.NormalView)
    }

    ChannelStripControls {
        id: chControls
        objectName: "fxReturnControls"
        anchors.top: cStripInfo.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        height: parent.height - cStripInfo.height
        visible: fxStripRoot.channelView !== ChannelInfo.EmptyView
        channelView: fxStripRoot.channelView
        expanded: fxStripRoot.expanded
        channelNumber.text: "FX " + (fxStripRoot.channel.fxChannelIndex + 1)
        showPreAmp: false
        pan.visible: !fxStripRoot.auxSendMode
        pan.label: "Balance"
        pan.onValueChanged: {
            if (chControls.pan.value !== fxStripRoot.channel.pan)
                fxStripRoot.channel.pan = chControls.pan.value
        }
        showPrePost: fxStripRoot.auxSendMode
        prePostButton.checked: fxStripRoot.channel.auxSendPrePost
        prePostButton.onClicked: fxStripRoot.channel.auxSendPrePost = !chControls.prePostButton.checked
        mute.checked: fxStripRoot.auxSendMode ? fxStripRoot.channel.auxSendMute : fxStripRoot.channel.mute
        mute.onClicked: {
            if (fxStripRoot.auxSendMode)
                fxStripRoot.channel.auxSendMute = !fxStripRoot.channel.auxSendMute
            else
                fxStripRoot.channel.mute = !fxStripRoot.channel.mute
        }
        solo.checked: fxStripRoot.channel.solo
        solo.onClicked: fxStripRoot.channel.solo = !fxStripRoot.channel.solo
        vuMeterL.level: fxStripRoot.metersOff ? 0 : (fxStripRoot.auxSendMode ? fxStripRoot.channel.auxSendVuPostL
                                                                             : fxStripRoot.channel.vuPostFaderL)
        vuMeterR.level: fxStripRoot.metersOff ? 0 : fxStripRoot.channel.vuPostFaderR
        vuMeterR.visible: !fxStripRoot.auxSendMode
        fader.handleColor: fxStripRoot.auxSendMode ? "#F5A623" : "#33B5E5"
        fader.backgroundColor: "#2e414f"
    }

    // A turn sets the dial's value itself; the model's value still reaches it
    // afterwards.
    Binding {
        target: chControls.pan
        property: "value"
        value: fxStripRoot.channel.pan
        restoreMode: Binding.RestoreNone
    }

    // The fader follows the level of the mode while it is not held and writes
    // every move while it is: a report never moves it under the user's hand.
    QtObject {
        id: faderCoupling
        property bool fromModel: false

        function level() {
            return fxStripRoot.auxSendMode ? fxStripRoot.channel.auxSendGain : fxStripRoot.channel.gain
        }
        function show(value) {
            if (chControls.fader.pressed)
                return
            fromModel = true
            chControls.fader.value = value
            fromModel = false
        }
    }

    Component.onCompleted: faderCoupling.show(faderCoupling.level())
    onAuxSendModeChanged: faderCoupling.show(faderCoupling.level())

    Connections {
        target: fxStripRoot.channel
        function onGainChanged() {
            if (!fxStripRoot.auxSendMode)
                faderCoupling.show(fxStripRoot.channel.gain)
        }
        function onAuxSendGainChanged() {
            if (fxStripRoot.auxSendMode)
                faderCoupling.show(fxStripRoot.channel.auxSendGain)
        }
    }

    Connections {
        target: chControls.fader
        function onValueChanged() {
            if (faderCoupling.fromModel || !chControls.fader.pressed)
                return
            if (fxStripRoot.auxSendMode)
                fxStripRoot.channel.auxSendGain = chControls.fader.value
            else
                fxStripRoot.channel.gain = chControls.fader.value
        }
    }

    // Made only while the strip is expanded: most strips never are.
    Loader {
        id: presetListLoader
        active: fxStripRoot.expanded
        anchors.top: cStripInfo.bottom
        anchors.left: chControls.right
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10 * scaleFactor
        sourceComponent: PresetStepList {
            title: "Select Fx Preset"
            names: fxStripRoot.fxPresetNames
            // The row of the preset's name: its own index counts within the
            // factory or the user names, this list holds both.
            current: fxStripRoot.fxPreset ? fxStripRoot.fxPresetNames.indexOf(fxStripRoot.fxPreset.presetName) : -1
            list.objectName: "fxReturnPresetList"
            onLoad: fxStripRoot.fxPreset.loadPreset(name)
        }
    }

    Loader {
        id: actionPopupLoader
        active: false
        sourceComponent: Component {
            ChannelActionPopup {
                x: cStripInfo.width
                y: cStripInfo.editButton.y
                channelIndex: fxStripRoot.channelIndex
                // Only edit and dynamics, whatever the mode.
                setupMode: false
                onEditClicked: {
                    fxStripRoot.setView(ChannelInfo.ExpandedView)
                    close()
                }
                onDynamicsClicked: {
                    fxStripRoot.setView(ChannelInfo.DynamicView)
                    close()
                }
            }
        }
    }

    Loader {
        id: dynamicsLoader
        objectName: "dynamicsArea"
        active: fxStripRoot.channelView === ChannelInfo.DynamicView
        anchors.left: parent.left
        anchors.leftMargin: 145 * scaleFactor
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        sourceComponent: FxReturnDynamicsArea {
            fxChannel: fxStripRoot.channel
            expanded: fxStripRoot.channelView === ChannelInfo.DynamicView
            presetName: fxStripRoot.channel.presetName
            presetListOpen: presetPopupsLoader.item ? presetPopupsLoader.item.popup.visible : false
            tabBar.currentIndex: fxStripRoot.dynamicsTab
            tabBar.onCurrentIndexChanged: fxStripRoot.dynamicsTab = tabBar.currentIndex
            onCollapse: fxStripRoot.setView(ChannelInfo.NormalView)
            onPresetButtonClicked: {
                var list = presetPopupsLoader.item.popup
                list.visible ? list.close() : list.open()
            }
        }
    }

    // The return's channel preset list and save window, made with the
    // dynamics view that opens them.
    Loader {
        id: presetPopupsLoader
        active: fxStripRoot.channelView === ChannelInfo.DynamicView
        sourceComponent: ChannelPresetPopups {
            channel: fxStripRoot.channel
        }
    }
}
