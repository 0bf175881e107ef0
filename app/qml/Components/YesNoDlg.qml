import QtQuick 2.15

// Placeholder of the yes or no screen, with the members the main window uses; the
// screen's own part of the application replaces it.
ScreenPlaceholder {
    screenName: "yes or no"
    property var callback: null

    signal yesnoClick(bool yes)
}
