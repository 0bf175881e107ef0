import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Components"

// Placeholder of the tip popup, with the members the main window uses; the
// popup's own part of the application replaces it.
Popup {
    width: 400 * scaleFactor
    height: 200 * scaleFactor
    padding: 0
    property real horizontalOffset: 0
    property Item highlightedItem: null

    function highlight(target) {
        highlightedItem = target
    }

    contentItem: ScreenPlaceholder {
        screenName: "tip"
    }
}
