import QtQuick 2.15

// A vertical meter with a short label under it.
Item {
    property alias label: caption.text
    property alias level: meter.level

    width: 15 * scaleFactor

    Meter {
        id: meter
        anchors.top: parent.top
        anchors.bottom: caption.top
        anchors.bottomMargin: 4 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
    }

    Text {
        id: caption
        textFormat: Text.PlainText
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        color: "#A9A9A9"
        font.pointSize: 9 * fontFactor
    }
}
