import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Components"

// Placeholder of the send or receive popup, with the members the main window uses; the
// popup's own part of the application replaces it.
Popup {
    width: 660 * scaleFactor
    height: 400 * scaleFactor
    padding: 0

    signal receiving

    contentItem: ScreenPlaceholder {
        screenName: "send or receive"
    }
}
