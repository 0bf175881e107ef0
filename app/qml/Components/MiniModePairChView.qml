import QtQuick 2.15

// A stereo pair in the compact view.
MiniModeMemberSet {
    separator.color: "#1E7929"
    separator.opacity: 0.6

    Image {
        parent: header
        anchors.left: parent.left
        anchors.leftMargin: 5 * scaleFactor
        anchors.verticalCenter: parent.verticalCenter
        width: 35 * scaleFactor
        height: 35 * scaleFactor
        source: "qrc:///Icons/Icon_Pair-Active.png"
        fillMode: Image.PreserveAspectFit
    }
}
