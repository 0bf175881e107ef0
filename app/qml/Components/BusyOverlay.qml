import QtQuick 2.15
import QtQuick.Controls 2.15

// A whole-window overlay that says what the application is busy with.
Popup {
    id: overlay

    property alias text: label.text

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

    background: Rectangle {
        color: "black"
        opacity: 0.5
    }

    contentItem: Item {
        AnimatedImage {
            anchors.centerIn: parent
            // Read only while shown: the window holds five of these overlays,
            // and each would decode the animation before the first frame.
            source: overlay.visible ? "qrc:///Icons/DiscoveryAnimation.gif" : ""
        }
        Text {
            id: label
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height / 2 + 65
            color: "white"
            font.pixelSize: 30 * fontFactor
        }
    }
}
