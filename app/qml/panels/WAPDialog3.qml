import QtQuick 2.15
import "../Components"

// Placeholder of the Wi-Fi troubleshooting screen, with the members the main window uses; the
// screen's own part of the application replaces it.
ScreenPlaceholder {
    screenName: "Wi-Fi troubleshooting"
}
