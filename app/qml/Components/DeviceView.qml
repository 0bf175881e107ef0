import QtQuick 2.15

// Placeholder of the device view screen, with the members the main window uses; the
// screen's own part of the application replaces it.
ScreenPlaceholder {
    screenName: "device view"
}
