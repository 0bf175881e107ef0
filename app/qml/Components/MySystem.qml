import QtQuick 2.15

// Placeholder of the saved systems screen, with the members the main window uses; the
// screen's own part of the application replaces it.
ScreenPlaceholder {
    screenName: "saved systems"

    signal systemLoaded(string systemType)

    function editLoadedSpeakerOnlySystem() {
    }
}
