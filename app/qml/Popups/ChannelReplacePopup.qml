import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Components"

// Placeholder of the channel replace popup, with the members the main window uses; the
// popup's own part of the application replaces it.
Popup {
    width: 600 * scaleFactor
    height: 250 * scaleFactor
    padding: 0

    contentItem: ScreenPlaceholder {
        screenName: "channel replace"
    }
}
