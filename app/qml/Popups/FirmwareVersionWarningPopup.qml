import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Components"

// Placeholder of the mixer firmware warning popup, with the members the main window uses; the
// popup's own part of the application replaces it.
Popup {
    width: 850 * scaleFactor
    height: 300 * scaleFactor
    padding: 0
    property string currentFirmwareVersion

    contentItem: ScreenPlaceholder {
        screenName: "mixer firmware warning"
    }
}
