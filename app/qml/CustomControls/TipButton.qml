import QtQuick 2.15

// A button of the tip popup: outlined in the tip's colour, as wide as its
// text needs but never under 100.
DialogButton {
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    height: 40 * scaleFactor
    width: Math.max(100 * scaleFactor, buttonText.paintedWidth + 10 * scaleFactor)
    backgroundRect.color: "transparent"
    backgroundRect.radius: 8 * scaleFactor
    backgroundRect.border.color: "#50E3C2"
    buttonText.color: "#50E3C2"
}
