import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// A message with one button; the owner closes it.
Popup {
    id: prompt

    property string helpMessage
    property string okString
    property color buttonBackgroundColor: "#095571"
    property alias border: panel.border

    signal okBtnClicked

    modal: true
    closePolicy: Popup.NoAutoClose
    // The content keeps to the black panel inside the popup's edge, so the
    // button and the message never run over its border.
    padding: 20 * scaleFactor

    background: Item {
        Rectangle {
            id: panel
            anchors.fill: parent
            anchors.margins: 20 * scaleFactor
            color: "black"
            radius: 7 * scaleFactor
        }
    }

    contentItem: Item {
        Text {
            objectName: "helpText"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 10 * scaleFactor
            text: prompt.helpMessage
            textFormat: Text.PlainText
            color: "white"
            wrapMode: Text.Wrap
            font.pointSize: 16 * fontFactor
        }

        ImageButton {
            objectName: "okButton"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10 * scaleFactor
            width: 100 * scaleFactor
            height: 40 * scaleFactor
            text: prompt.okString
            backgroundRect.color: prompt.buttonBackgroundColor
            onClicked: prompt.okBtnClicked()
        }
    }
}
