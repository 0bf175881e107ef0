import QtQuick 2.15
import "../Components"

// Placeholder of the loudspeaker onboarding screen, with the members the main window uses; the
// screen's own part of the application replaces it.
ScreenPlaceholder {
    screenName: "loudspeaker onboarding"
    signal nextClicked
    signal previousClicked
    signal skipClicked

    state: "Page1"
    states: [
        State { name: "Page1" },
        State { name: "Page2" },
        State { name: "Page3" },
        State { name: "Page4" }
    ]
}
