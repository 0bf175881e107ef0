import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// A message with one button; the owner closes it.
Popup {
    id: prompt

    property string helpMessage
    property string okString
    property color buttonBackgroundColor: "#095571"

    signal okBtnClicked

    modal: true
    closePolicy: Popup.NoAutoClose
    padding: 0

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.margins: 20 * scaleFactor
            color: "black"
            radius: 7 * scaleFactor
        }
    }

    contentItem: Item {
        Text {
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 25 * scaleFactor
            text: prompt.helpMessage
            color: "white"
            wrapMode: Text.Wrap
            font.pointSize: 16 * fontFactor
        }

        ImageButton {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 20 * scaleFactor
            width: 100 * scaleFactor
            height: 40 * scaleFactor
            text: prompt.okString
            backgroundRect.color: prompt.buttonBackgroundColor
            onClicked: prompt.okBtnClicked()
        }
    }
}
