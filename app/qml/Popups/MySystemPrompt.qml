import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Components"
import "../CustomControls"

// Asks for a system name. The owner sets the texts through the elements
// and acts on the two buttons; the prompt never closes itself.
Popup {
    id: prompt

    property alias titleString: title
    property alias actionString: actionButton.buttonText
    property alias cancelString: cancelButton.buttonText
    property alias systemNameString: nameInput

    signal actionButtonClicked
    signal cancelButtonClicked

    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    dim: false
    padding: 0

    background: Rectangle {
        color: "black"
        radius: 7 * scaleFactor
    }

    contentItem: Item {
        Text {
            id: title
            objectName: "promptTitle"
            textFormat: Text.PlainText
            anchors.top: parent.top
            anchors.topMargin: 30 * scaleFactor
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 20 * scaleFactor
            anchors.rightMargin: 20 * scaleFactor
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: "#9B9B9B"
            font.family: "Helvetica"
            font.pixelSize: 20 * fontFactor
        }

        SystemNameInput {
            id: nameInput
            objectName: "systemNameInput"
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 40 * scaleFactor
            anchors.rightMargin: 40 * scaleFactor
            focus: true
            color: "white"
            font.pixelSize: 18 * fontFactor
            horizontalAlignment: TextInput.AlignHCenter
        }

        Rectangle {
            anchors.top: nameInput.bottom
            anchors.topMargin: 5 * scaleFactor
            anchors.horizontalCenter: nameInput.horizontalCenter
            width: nameInput.width / 2.8
            height: 1
            color: "white"
        }

        Text {
            objectName: "nameProblem"
            anchors.top: nameInput.bottom
            anchors.topMargin: 12 * scaleFactor
            anchors.left: nameInput.left
            anchors.right: nameInput.right
            visible: text.length > 0
            text: nameInput.problem
            textFormat: Text.PlainText
            color: "#ed8c84"
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.family: "Helvetica"
            font.pixelSize: 14 * fontFactor
        }

        DialogButton {
            id: actionButton
            objectName: "actionButton"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 30 * scaleFactor
            width: 100 * scaleFactor
            height: 40 * scaleFactor
            // A name of blanks alone would be an invisible tile.
            enabled: nameInput.text.trim().length > 0
            backgroundRect.color: enabled ? "#095571" : Qt.darker("#095571", 2)
            backgroundRect.radius: 5 * scaleFactor
            onClicked: prompt.actionButtonClicked()
        }

        DialogButton {
            id: cancelButton
            objectName: "cancelButton"
            anchors.right: actionButton.left
            anchors.rightMargin: 30 * scaleFactor
            anchors.bottom: actionButton.bottom
            width: 100 * scaleFactor
            height: 40 * scaleFactor
            buttonText.color: "#657280"
            onClicked: prompt.cancelButtonClicked()
        }
    }
}
