import QtQuick 2.15
import "../Components"

// Placeholder of the mixer onboarding screen, with the members the main window uses; the
// screen's own part of the application replaces it.
ScreenPlaceholder {
    screenName: "mixer onboarding"
    property string text1
    property string text2

    signal okClicked
}
