import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// The actions of a pair's header: edit the pair, or split it.
Popup {
    id: popup

    property alias editButton: editButton
    property alias pairButton: pairButton

    modal: false
    dim: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: 60 * scaleFactor
    height: 150 * scaleFactor
    padding: 0

    background: Rectangle {
        color: "#095571"
        radius: 7
    }

    contentItem: Column {
        topPadding: 17 * scaleFactor
        spacing: 17 * scaleFactor

        ImageButton {
            id: editButton
            objectName: "pairEditActionBtn"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40 * scaleFactor
            height: 40 * scaleFactor
            backgroundImage.source: "qrc:///Icons/Edit.png"
        }

        ImageButton {
            id: pairButton
            objectName: "pairActionBtn"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40 * scaleFactor
            height: 40 * scaleFactor
            backgroundImage.source: "qrc:///Icons/Pair.png"
            onClicked: popup.close()
        }
    }
}
