import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Popups"

// A strip's channel preset list (the factory list of its instrument or the
// user's) and the window that names a preset to save.
Item {
    id: popups

    property QtObject channel: null
    readonly property int channelIndex: channel ? channel.channelIndex : -1
    property alias popup: presetsPopup
    property alias saveWindow: chPresetSaveWindow

    PresetPopup {
        id: presetsPopup
        objectName: "presetsPopup"
        readonly property QtObject preset: popups.channel ? popups.channel.preset : null
        x: 145 * scaleFactor
        y: 60 * scaleFactor
        width: 250 * scaleFactor
        height: 500 * scaleFactor

        function showList(names) {
            presetListModel = names
            currentIndex = names ? names.indexOf(popups.channel.presetName) : -1
        }

        onOpened: {
            showList(preset.filteredFactoryPresetList)
            factoryButton.checked = true
        }
        onFactoryButtonClicked: showList(preset.filteredFactoryPresetList)
        onUserButtonClicked: showList(preset.userPresetList)
        onLoadLabelClicked: {
            var name = selectedPresetName
            popups.channel.presetName = name
            preset.loadPreset(name)
        }
        onOpenPresetSavePopup: chPresetSaveWindow.open()

        Connections {
            target: popups.channel
            function onPresetNameChanged() {
                presetsPopup.currentIndex = presetsPopup.presetListModel
                        ? presetsPopup.presetListModel.indexOf(popups.channel.presetName) : -1
            }
        }
    }

    PresetSaveWindow {
        id: chPresetSaveWindow
        objectName: "chPresetSaveWindow"
        parent: Overlay.overlay
        width: 450 * scaleFactor
        height: 250 * scaleFactor
        x: parent ? (parent.width - width) / 2 : 0
        y: 200 * scaleFactor
        dialogTitle: "Save channel preset"

        Connections {
            target: chPresetSaveWindow.savePresetButton
            function onClicked() {
                if (!chPresetSaveWindow.save(popups.channel.preset))
                    return
                mixerModel.fetchPresetList(popups.channelIndex)
                chPresetSaveWindow.close()
            }
        }
    }
}
