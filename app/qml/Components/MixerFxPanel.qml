import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"
import "../Popups"

// The FX page of a channel's dynamics view: the channel's send to each of the
// mixer's four effect slots, and the settings and preset of the selected
// slot's effect. The sends are the channel's; the settings are the slot
// models', which the mixer model may replace at any time.
Item {
    id: fxPanel

    property bool expanded: false
    property var mixerChModel: null
    property int selectedFxType: -1
    property int selectedFxIndex: -1
    property string fxPreset1Name: mixerModel.fxPresetName1
    property string fxPreset2Name: mixerModel.fxPresetName2
    property string fxPreset3Name: mixerModel.fxPresetName3
    property string fxPreset4Name: mixerModel.fxPresetName4
    property var bpmTapArray: []
    property int tapTempoMaxGap: 4000
    property int tapTempoAvgFrom: 5

    property alias presetPopup: presetPopup
    property alias presetSaveWindow: presetSaveWindow

    readonly property var slotStrips: [reverbRect, delayRect, chorusRect, roomRect]
    readonly property var settingsGroups: [reverbGlobalControlsRect, delayGlobalControlsRect, chorusGlobalControlsRect,
        roomGlobalControlsRect]
    readonly property var selectedModel: selectedFxIndex >= 0 ? slotModel(selectedFxIndex) : null
    readonly property var selectedPreset: selectedModel ? selectedModel.presetFx : null

    function slotModel(slot) {
        return [mixerModel.fxModel1, mixerModel.fxModel2, mixerModel.fxModel3, mixerModel.fxModel4][slot]
    }

    function presetNameOf(slot) {
        return [fxPreset1Name, fxPreset2Name, fxPreset3Name, fxPreset4Name][slot]
    }

    // The settings a slot shows: slot 0 holds a reverb; slot 1 a reverb or a
    // delay; slot 2 a delay or a chorus; slot 3 a delay or a room.
    function typeShownFor(slot) {
        var m = slotModel(slot)
        if (slot === 0)
            return 0
        if (slot === 1)
            return m && m.type === 0 ? 0 : 1
        return m && m.type === 1 ? 1 : slot
    }

    function getPresetList() {
        var m = slotModel(selectedFxIndex)
        presetPopup.fxModel = m
        if (m && m.presetFx)
            m.presetFx.presetList()
    }

    function selectSlot(slot) {
        for (var i = 0; i < slotStrips.length; ++i) {
            if (i !== slot)
                slotStrips[i].checked = false
        }
        slotStrips[slot].checked = true
        selectedFxIndex = slot
        getPresetList()
        selectedFxType = typeShownFor(slot)
        settingsGroups[selectedFxType].fxModel = slotModel(slot)
        presetPopup.showName(presetNameOf(slot))
    }

    function slotModelReplaced(slot) {
        selectSlot(slot)
        presetPopup.showName("")
    }

    function presetNameReported(slot) {
        if (slot === selectedFxIndex)
            presetPopup.showName(presetNameOf(slot))
    }

    // A tap on "Tap" at time t (ms). Three or more taps, each within the
    // maximum gap of the one before, set the delay's tempo from their mean
    // interval; a longer pause starts a new measurement.
    function tap(t) {
        var taps = bpmTapArray.slice()
        if (taps.length === 0) {
            bpmTapArray = [t]
            return
        }
        if (t - taps[taps.length - 1] > tapTempoMaxGap) {
            bpmTapArray = [t]
            return
        }
        taps.push(t)
        while (taps.length > tapTempoAvgFrom)
            taps.shift()
        bpmTapArray = taps
        if (taps.length < 3)
            return
        var bpm = Math.round(60000 / ((taps[taps.length - 1] - taps[0]) / (taps.length - 1)))
        var m = delayGlobalControlsRect.fxModel
        if (bpm < 10 || !m || m.delayBPM === undefined)
            return
        m.delayBPM = bpm
    }

    Component.onCompleted: selectSlot(0)

    Connections {
        target: mixerModel
        function onFxModel1Changed() {
            fxPanel.slotModelReplaced(0)
        }
        function onFxModel2Changed() {
            fxPanel.slotModelReplaced(1)
        }
        function onFxModel3Changed() {
            fxPanel.slotModelReplaced(2)
        }
        function onFxModel4Changed() {
            fxPanel.slotModelReplaced(3)
        }
    }
    onFxPreset1NameChanged: presetNameReported(0)
    onFxPreset2NameChanged: presetNameReported(1)
    onFxPreset3NameChanged: presetNameReported(2)
    onFxPreset4NameChanged: presetNameReported(3)

    Row {
        id: strips
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        spacing: 8 * scaleFactor

        ReverbFxPanel {
            id: reverbRect
            objectName: "reverbRect"
            mixerChModel: fxPanel.mixerChModel
            selected: fxPanel.selectedFxIndex === slot
            onSelectRequested: fxPanel.selectSlot(slot)
        }
        DelayFxPanel {
            id: delayRect
            objectName: "delayRect"
            mixerChModel: fxPanel.mixerChModel
            selected: fxPanel.selectedFxIndex === slot
            onSelectRequested: fxPanel.selectSlot(slot)
        }
        ChorusFxPanel {
            id: chorusRect
            objectName: "chorusRect"
            mixerChModel: fxPanel.mixerChModel
            selected: fxPanel.selectedFxIndex === slot
            onSelectRequested: fxPanel.selectSlot(slot)
        }
        RoomFxPanel {
            id: roomRect
            objectName: "roomRect"
            mixerChModel: fxPanel.mixerChModel
            selected: fxPanel.selectedFxIndex === slot
            onSelectRequested: fxPanel.selectSlot(slot)
        }
    }

    Item {
        id: settings
        anchors.left: strips.right
        anchors.leftMargin: 20 * scaleFactor
        anchors.right: parent.right
        anchors.rightMargin: 10 * scaleFactor
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        Rectangle {
            id: presetButton
            objectName: "fxPresetButton"
            width: 225 * scaleFactor
            height: 40 * scaleFactor
            color: "#071c28"
            radius: 5 * scaleFactor

            Text {
                anchors.fill: parent
                anchors.leftMargin: 10 * scaleFactor
                anchors.rightMargin: 10 * scaleFactor
                verticalAlignment: Text.AlignVCenter
                text: fxPanel.selectedPreset ? fxPanel.selectedPreset.presetName : ""
                color: "#9B9B9B"
                font.pointSize: 16 * fontFactor
                elide: Text.ElideRight
            }

            MouseArea {
                anchors.fill: parent
                onClicked: presetPopup.toggle()
            }
        }

        ImageButton {
            objectName: "fxPresetArrow"
            anchors.left: presetButton.right
            anchors.leftMargin: 5 * scaleFactor
            anchors.verticalCenter: presetButton.verticalCenter
            width: 30 * scaleFactor
            height: 30 * scaleFactor
            backgroundImage.source: "qrc:///Icons/Path.png"
            backgroundImage.anchors.margins: 8 * scaleFactor
            rotation: presetPopup.visible ? 180 : 0
            onClicked: presetPopup.toggle()
        }

        Item {
            anchors.top: presetButton.bottom
            anchors.topMargin: 10 * scaleFactor
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom

            ReverbFxSettings {
                id: reverbGlobalControlsRect
                objectName: "reverbGlobalControlsRect"
                width: parent.width
                visible: fxPanel.selectedFxType === 0
                fxModel: mixerModel.fxModel1
            }

            DelayFxSettings {
                id: delayGlobalControlsRect
                objectName: "delayGlobalControlsRect"
                width: parent.width
                visible: fxPanel.selectedFxType === 1
                fxModel: mixerModel.fxModel3
                onTapped: fxPanel.tap(time)
            }

            ChorusFxSettings {
                id: chorusGlobalControlsRect
                objectName: "chorusGlobalControlsRect"
                width: parent.width
                visible: fxPanel.selectedFxType === 2
                fxModel: mixerModel.fxModel3
            }

            ReverbFxSettings {
                id: roomGlobalControlsRect
                objectName: "roomGlobalControlsRect"
                kind: "room"
                title: "Global Room"
                width: parent.width
                visible: fxPanel.selectedFxType === 3
                fxModel: mixerModel.fxModel4
            }
        }
    }

    // The selected slot's effect presets: the factory or the user list of
    // the slot's effect type.
    PresetPopup {
        id: presetPopup
        objectName: "fxPresetPopup"

        // The slot model whose preset the popup lists, loads and saves.
        property var fxModel: null
        readonly property var preset: fxModel ? fxModel.presetFx : null
        property bool userList: false

        x: settings.x
        y: settings.y + 45 * scaleFactor
        width: 250 * scaleFactor
        height: Math.min(500 * scaleFactor, fxPanel.height)

        function toggle() {
            visible ? close() : open()
        }

        function names() {
            if (!preset)
                return []
            return userList ? preset.userPresetList : preset.factoryPresetList
        }

        // Highlights the name in the list shown; an unknown name shows as "No Preset".
        function showName(name) {
            var list = presetListModel || []
            currentIndex = list.indexOf(name)
        }

        // Shows the factory or the user list, keeping the selected name.
        function showList(user) {
            var selected = currentIndex >= 0 ? selectedPresetName : ""
            userList = user
            presetListModel = names()
            factoryButton.checked = !user
            showName(selected)
        }

        onOpened: showList(false)
        onPresetChanged: showList(userList)
        onFactoryButtonClicked: showList(false)
        onUserButtonClicked: showList(true)
        // Loads the selected entry into the selected slot; with nothing
        // selected there is nothing to load.
        onLoadLabelClicked: {
            var slot = fxPanel.selectedFxIndex
            if (slot < 0 || !preset || currentIndex < 0)
                return
            var name = selectedPresetName
            mixerModel["fxPresetName" + (slot + 1)] = name
            preset.loadPreset(name)
        }
        onOpenPresetSavePopup: presetSaveWindow.open()

        Connections {
            target: presetPopup.preset
            function onFactoryPresetListChanged() {
                if (!presetPopup.userList)
                    presetPopup.showList(false)
            }
            function onUserPresetListChanged() {
                if (presetPopup.userList)
                    presetPopup.showList(true)
            }
            function onCurrentPresetIndexChanged() {
                presetPopup.showName(presetPopup.preset.presetName)
            }
        }
    }

    PresetSaveWindow {
        id: presetSaveWindow
        objectName: "fxPresetSaveWindow"
        parent: Overlay.overlay
        width: 450 * scaleFactor
        height: 250 * scaleFactor
        x: parent ? (parent.width - width) / 2 : 0
        y: 200 * scaleFactor
        dialogTitle: "Save FX preset"

        Connections {
            target: presetSaveWindow.savePresetButton
            function onClicked() {
                var preset = presetPopup.preset
                if (preset) {
                    preset.savePreset(presetSaveWindow.presetTextField.text)
                    presetSaveWindow.close()
                    preset.presetList()
                } else {
                    presetSaveWindow.close()
                }
            }
        }
    }
}
