import QtQuick 2.15

// Placeholder of the multi-select action bar screen, with the members the main window uses; the
// screen's own part of the application replaces it.
ScreenPlaceholder {
    screenName: "multi-select action bar"
    property bool selectAllChecked: false
}
