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
    // Highlights the name in the list shown; a name the list lacks
    // highlights no row but stays wanted when the other list is shown.
    function showName(name) {
        fxPresetPopup.showName(name)
    }

    width: 220 * scaleFactor
    text: preset ? preset.presetName : ""
    listOpen: fxPresetPopup.visible
    arrow.objectName: "fxPresetArrow"
    onClicked: toggle()
    // Another preset's lists, keeping the highlighted name.
    onPresetChanged: fxPresetPopup.showList(fxPresetPopup.userList)
    Component.onCompleted: {
        fxPresetPopup.showList(false)
        if (preset && fxPresetPopup.wantedName === "")
            showName(preset.presetName)
    }

    PresetPopup {
        id: fxPresetPopup
        objectName: "fxPresetPopup"
        y: chooser.height + 5 * scaleFactor
        width: 250 * scaleFactor
        height: 500 * scaleFactor

        property bool userList: false
        // The name to highlight, kept while a list without it is shown.
        property string wantedName: ""

        function showName(name) {
            wantedName = name
            var names = presetListModel || []
            currentIndex = names.indexOf(name)
        }
        // Shows the factory or the user list, keeping the highlighted name.
        function showList(user) {
            var name = currentIndex >= 0 ? selectedPresetName : wantedName
            userList = user
            presetListModel = chooser.preset ? (user ? chooser.preset.userPresetList : chooser.preset.factoryPresetList) : []
            factoryButton.checked = !user
            showName(name)
        }

        onOpened: showList(false)
        onFactoryButtonClicked: showList(false)
        onUserButtonClicked: showList(true)
        // With no entry selected there is nothing to load.
        onLoadLabelClicked: {
            if (!chooser.preset || currentIndex < 0)
                return
            var name = selectedPresetName
            chooser.preset.loadPreset(name)
            chooser.loaded(name)
        }
        onOpenPresetSavePopup: fxPresetSaveWindow.open()

        Connections {
            target: chooser.preset
            function onPresetNameChanged() {
                fxPresetPopup.showName(chooser.preset.presetName)
            }
            function onFactoryPresetListChanged() {
                if (!fxPresetPopup.userList)
                    fxPresetPopup.showList(false)
            }
            function onUserPresetListChanged() {
                if (fxPresetPopup.userList)
                    fxPresetPopup.showList(true)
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
                if (chooser.preset && !fxPresetSaveWindow.save(chooser.preset))
                    return
                fxPresetSaveWindow.close()
                chooser.refresh()
            }
        }
    }
}
