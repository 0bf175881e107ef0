import QtQuick 2.15
import QtQuick.Controls 2.15

// A popup that holds one screen of the main window: modal, focused, no
// dimming, no frame, closed only by the scene. Whole-window unless sized.
// A screen that nothing reads before it shows can be given as content: it
// is built when the popup opens, which keeps it out of the start-up, and
// released once the popup has closed and what closed it has run.
Popup {
    id: overlay

    property Component content: null
    readonly property alias contentObject: contentLoader.item

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    dim: false
    padding: 0
    closePolicy: Popup.NoAutoClose
    background: Item {}

    onAboutToShow: contentLoader.active = true

    function releaseContent() {
        if (!overlay.visible)
            contentLoader.active = false
    }

    // Not a handler of the popup's own: a screen's popup has its onClosed.
    Connections {
        target: overlay
        function onClosed() {
            Qt.callLater(overlay.releaseContent)
        }
    }

    Loader {
        id: contentLoader
        anchors.fill: parent
        active: false
        sourceComponent: overlay.content
    }
}
