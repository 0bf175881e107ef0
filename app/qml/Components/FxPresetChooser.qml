import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Popups"

// An effect's preset button: the preset's name with an arrow, opening the
// factory ("Mixer") or user list to load from, and the window that names a
// preset to save.
StripPresetButton {
    id: chooser

    // The effect's preset (a PresetFx).
    property QtObject preset: null
    property alias popup: fxPresetPopup
    property alias saveWindow: fxPresetSaveWindow

    // A preset was loaded from the list.
    signal loaded(string name)

    function toggle() {
        fxPresetPopup.visible ? fxPresetPopup.close() : fxPresetPopup.open()
    }
    function refresh() {
        if (preset)
            preset.presetList()
    }

    width: 220 * scaleFactor
    text: preset ? preset.presetName : ""
    listOpen: fxPresetPopup.visible
    onClicked: toggle()

    PresetPopup {
        id: fxPresetPopup
        objectName: "fxPresetPopup"
        y: chooser.height + 5 * scaleFactor
        width: 250 * scaleFactor
        height: 500 * scaleFactor

        // The row of the current preset in the list shown; the preset's own
        // index counts within the factory or the user list, whichever holds it.
        function follow() {
            var names = presetListModel
            currentIndex = names && chooser.preset ? names.indexOf(chooser.preset.presetName) : -1
        }
        function showList(names) {
            presetListModel = names
            follow()
        }
        function showFactory() {
            showList(chooser.preset ? chooser.preset.factoryPresetList : [])
            factoryButton.checked = true
        }

        Component.onCompleted: showFactory()
        onOpened: showFactory()
        onFactoryButtonClicked: showList(chooser.preset.factoryPresetList)
        onUserButtonClicked: showList(chooser.preset.userPresetList)
        onLoadLabelClicked: {
            var name = selectedPresetName
            chooser.preset.loadPreset(name)
            chooser.loaded(name)
        }
        onSaveLabelClicked: {
            chooser.preset.savePreset(selectedPresetName)
            chooser.refresh()
        }
        onOpenPresetSavePopup: fxPresetSaveWindow.open()

        Connections {
            target: chooser.preset
            function onPresetNameChanged() {
                fxPresetPopup.follow()
            }
        }
    }

    PresetSaveWindow {
        id: fxPresetSaveWindow
        objectName: "fxPresetSaveWindow"
        parent: Overlay.overlay
        width: 450 * scaleFactor
        height: 250 * scaleFactor
        x: parent ? (parent.width - width) / 2 : 0
        y: 200 * scaleFactor
        dialogTitle: "Save FX preset"

        Connections {
            target: fxPresetSaveWindow.savePresetButton
            function onClicked() {
                chooser.preset.savePreset(fxPresetSaveWindow.presetTextField.text)
                fxPresetSaveWindow.close()
                chooser.refresh()
            }
        }
    }
}
