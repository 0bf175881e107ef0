import QtQuick 2.15
import QtQuick.Controls 2.15

// Placeholder of the new devices popup, with the members the main window uses; the
// popup's own part of the application replaces it.
Popup {
    width: 350 * scaleFactor
    height: 100 * scaleFactor
    padding: 0

    contentItem: ScreenPlaceholder {
        screenName: "new devices"
    }
}
