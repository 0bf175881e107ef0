import QtQuick 2.15

// Placeholder of the master panel screen, with the members the main window uses; the
// screen's own part of the application replaces it.
ScreenPlaceholder {
    screenName: "master panel"
    property bool showContent: true
    property bool expandAnimation: true
    property bool collapsed: false

    function collapse() {
        collapsed = true
    }
}
