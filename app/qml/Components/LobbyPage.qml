import QtQuick 2.15

// Placeholder of the lobby screen, with the members the main window uses; the
// screen's own part of the application replaces it.
ScreenPlaceholder {
    screenName: "lobby"
    property int index: 0

    signal save
    signal cancel
    signal createSystemClicked(string systemType)
}
