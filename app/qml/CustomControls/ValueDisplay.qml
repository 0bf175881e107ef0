import QtQuick 2.15

// A small dark box showing one value.
Rectangle {
    property alias text: label.text

    width: 84 * scaleFactor
    height: 35 * scaleFactor
    radius: 5 * scaleFactor
    color: "#2E363E"

    Text {
        id: label
        anchors.fill: parent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: "0"
        color: "#32B5E4"
        font.pointSize: 16 * fontFactor
        fontSizeMode: Text.HorizontalFit
        minimumPointSize: 4
    }
}
