import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Components"

// Placeholder of the application update popup, with the members the main window uses; the
// popup's own part of the application replaces it.
Popup {
    width: 830 * scaleFactor
    height: 210 * scaleFactor
    padding: 0
    property string title
    property string okText
    property string cancelText
    property bool okEnabled: true
    property bool cancelEnabled: true
    property bool cancelVisible: true
    property real progress: 0

    signal okClicked
    signal cancelClicked

    contentItem: ScreenPlaceholder {
        screenName: "application update"
    }
}
