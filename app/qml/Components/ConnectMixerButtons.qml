import QtQuick 2.15
import "../CustomControls"

// The back and forward buttons at the foot of a mixer connection page.
Item {
    id: buttons

    property alias backText: back.text
    property alias forwardText: forward.text
    property alias forwardName: forward.objectName

    signal backClicked
    signal forwardClicked

    height: 105 * scaleFactor

    DialogButton {
        id: back
        objectName: "backBtn"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 30 * scaleFactor
        width: 260 * scaleFactor
        height: 45 * scaleFactor
        buttonText.color: "#A9A9A9"
        backgroundRect.color: "#13202b"
        backgroundRect.radius: 5 * scaleFactor
        onClicked: buttons.backClicked()
    }

    DialogButton {
        id: forward
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 30 * scaleFactor
        width: 200 * scaleFactor
        height: 45 * scaleFactor
        buttonText.color: "white"
        backgroundRect.color: "#095571"
        backgroundRect.radius: 5 * scaleFactor
        onClicked: buttons.forwardClicked()
    }
}
