import QtQuick 2.15

// A page of a stack that is made the first time it is shown, so a mode the
// user never enters costs nothing, and kept from then on. At start the
// choice waits until the scene is complete: opening the last system may
// still switch the mode.
Loader {
    id: loader

    function activateIfShown() {
        if (visible)
            active = true
    }

    active: false
    onVisibleChanged: activateIfShown()
    Component.onCompleted: Qt.callLater(loader.activateIfShown)
}
