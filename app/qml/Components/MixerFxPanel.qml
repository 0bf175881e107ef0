import QtQuick 2.15
import QtQuick.Controls 2.15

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

    property alias presetPopup: presetChooser.popup
    property alias presetSaveWindow: presetChooser.saveWindow

    // The model of the slot whose preset the chooser lists, loads and saves.
    property QtObject selectedModel: null
    readonly property var settingsGroups: [reverbGlobalControlsRect, delayGlobalControlsRect, chorusGlobalControlsRect,
        roomGlobalControlsRect]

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

    // Lists the presets of the slot's effect, asking the mixer for them afresh.
    function choosePresetOf(slot) {
        selectedModel = slotModel(slot)
        presetChooser.refresh()
    }

    function selectSlot(slot) {
        selectedFxIndex = slot
        choosePresetOf(slot)
        selectedFxType = typeShownFor(slot)
        settingsGroups[selectedFxType].fxModel = slotModel(slot)
        presetChooser.showName(presetNameOf(slot))
    }

    function slotModelReplaced(slot) {
        selectSlot(slot)
        presetChooser.showName("")
    }

    function presetNameReported(slot) {
        if (slot === selectedFxIndex)
            presetChooser.showName(presetNameOf(slot))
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

        FxPresetChooser {
            id: presetChooser
            objectName: "fxPresetButton"
            width: 260 * scaleFactor
            // A replaced slot model may take its preset after it is reported.
            preset: fxPanel.selectedModel ? fxPanel.selectedModel.presetFx : null
            popup.height: Math.min(500 * scaleFactor, fxPanel.height)
            onLoaded: mixerModel["fxPresetName" + (fxPanel.selectedFxIndex + 1)] = name
        }

        Item {
            anchors.top: presetChooser.bottom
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
}
