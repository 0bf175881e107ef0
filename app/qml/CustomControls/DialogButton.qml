import QtQuick 2.15

// A text button of the dialogs: its text in pixels, like the dialogs' own
// texts, so that it fits the button's fixed size on any screen.
ImageButton {
    property real textPixelSize: 16 * fontFactor

    buttonText.font: Qt.font({ "family": "Helvetica", "pixelSize": Math.round(textPixelSize) })
}
