import QtQuick 2.15

// A channel's number in a faint box.
Item {
    property alias text: label.text

    width: 57 * scaleFactor
    height: 25 * scaleFactor

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: "transparent"
        border.color: "#657280"
        opacity: 0.3
    }

    // Longer names shrink to stay inside the box.
    Text {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        width: parent.width - 4
        horizontalAlignment: Text.AlignHCenter
        color: "white"
        font.pointSize: 14 * fontFactor
        fontSizeMode: Text.HorizontalFit
        minimumPointSize: 7
    }
}
