import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Components"

// Placeholder of the loudspeaker firmware warning popup, with the members the main window uses; the
// popup's own part of the application replaces it.
Popup {
    width: 900 * scaleFactor
    height: 250 * scaleFactor
    padding: 0
    property bool checked: false

    signal checkClicked
    signal okClicked

    contentItem: ScreenPlaceholder {
        screenName: "loudspeaker firmware warning"
    }
}
