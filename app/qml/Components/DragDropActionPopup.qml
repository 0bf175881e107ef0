import QtQuick 2.15
import QtQuick.Controls 2.15

// Placeholder of the drag and drop action popup, with the members the main window uses; the
// popup's own part of the application replaces it.
Popup {
    width: 400 * scaleFactor
    height: 200 * scaleFactor
    padding: 0

    contentItem: ScreenPlaceholder {
        screenName: "drag and drop action"
    }
}
