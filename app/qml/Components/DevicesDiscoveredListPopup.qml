import QtQuick 2.15
import QtQuick.Controls 2.15

// Placeholder of the discovered devices list popup, with the members the main window uses; the
// popup's own part of the application replaces it.
Popup {
    width: 900 * scaleFactor
    height: 600 * scaleFactor
    padding: 0

    contentItem: ScreenPlaceholder {
        screenName: "discovered devices list"
    }
}
