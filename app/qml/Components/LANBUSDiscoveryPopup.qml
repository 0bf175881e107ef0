import QtQuick 2.15
import QtQuick.Controls 2.15

// Placeholder of the LanBus discovery popup, with the members the main window uses; the
// popup's own part of the application replaces it.
Popup {
    width: 1050 * scaleFactor
    height: 850 * scaleFactor
    padding: 0
    property bool checked: false

    signal checkClicked
    signal okClicked
    signal cancelClicked

    contentItem: ScreenPlaceholder {
        screenName: "LanBus discovery"
    }
}
