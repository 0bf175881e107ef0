import QtQuick 2.15
import QtQuick.Controls 2.15

// Placeholder of the mode popup, with the members the main window uses; the
// popup's own part of the application replaces it.
Popup {
    width: 300 * scaleFactor
    height: 200 * scaleFactor
    padding: 0
    property string popUpText: appState.inMixerMode ? "Mixer" : "Loudspeakers"
    property string systemName: lobbySystemListModel.currentSystemName
    property bool showDiscoveryIndicator: false

    signal switchToMixerFromSpeakerOnly

    contentItem: ScreenPlaceholder {
        screenName: "mode"
    }
}
