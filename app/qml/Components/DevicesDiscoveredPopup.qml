import QtQuick 2.15
import QtQuick.Controls 2.15

// Placeholder of the discovered devices popup, with the members the main window uses; the
// popup's own part of the application replaces it.
Popup {
    width: 350 * scaleFactor
    height: 300 * scaleFactor
    padding: 0
    modal: true

    contentItem: ScreenPlaceholder {
        screenName: "discovered devices"
    }
}
