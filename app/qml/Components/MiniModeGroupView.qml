import QtQuick 2.15

// A mixer group in the compact view.
MiniModeMemberSet {
    separator.color: "#095571"

    Text {
        parent: header
        anchors.left: parent.left
        anchors.leftMargin: 10 * scaleFactor
        anchors.verticalCenter: parent.verticalCenter
        text: "Group"
        color: "white"
        font.pointSize: 16 * fontFactor
    }
}
