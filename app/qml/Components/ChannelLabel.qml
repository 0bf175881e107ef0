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

    // Longer names shrink to stay inside the box, and so does a name in a
    // box lower than the font (a group's member rows), which ran into the
    // rows around it.
    Text {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        width: parent.width - 4
        height: parent.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: "white"
        font.pointSize: 14 * fontFactor
        fontSizeMode: Text.Fit
        minimumPointSize: 7
    }
}
