import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// A question with an action button and, when it has a text, a cancel button.
// The buttons only report; the owner closes the prompt.
Popup {
    id: prompt

    property string titleString
    property string actionString
    property string cancelString
    property color buttonBackgroundColor: "#095571"
    property alias border: panel.border

    signal actionBtnClicked
    signal cancelBTnClicked

    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    padding: 0

    background: Item {
        Rectangle {
            id: panel
            anchors.fill: parent
            anchors.leftMargin: parent.width * 0.02
            anchors.rightMargin: parent.width * 0.02
            anchors.topMargin: parent.height * 0.03
            anchors.bottomMargin: parent.height * 0.03
            color: "black"
            radius: 7 * scaleFactor
        }
    }

    contentItem: Item {
        Text {
            objectName: "titleText"
            anchors.top: parent.top
            anchors.topMargin: 30 * scaleFactor
            anchors.left: parent.left
            anchors.leftMargin: 40 * scaleFactor
            anchors.right: parent.right
            anchors.rightMargin: 40 * scaleFactor
            text: prompt.titleString
            // It may name what a device reported.
            textFormat: Text.PlainText
            color: "white"
            wrapMode: Text.Wrap
            font.pointSize: 16 * fontFactor
        }

        ImageButton {
            id: actionButton
            objectName: "actionButton"
            anchors.right: parent.right
            anchors.rightMargin: 30 * scaleFactor
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 30 * scaleFactor
            width: 100 * scaleFactor
            height: 40 * scaleFactor
            text: prompt.actionString
            backgroundRect.color: prompt.buttonBackgroundColor
            backgroundRect.radius: 5 * scaleFactor
            onClicked: prompt.actionBtnClicked()
        }

        ImageButton {
            objectName: "cancelButton"
            anchors.right: actionButton.left
            anchors.rightMargin: 10 * scaleFactor
            anchors.bottom: actionButton.bottom
            width: 100 * scaleFactor
            height: 40 * scaleFactor
            visible: prompt.cancelString.length > 0
            text: prompt.cancelString
            buttonText.color: "#657280"
            onClicked: prompt.cancelBTnClicked()
        }
    }
}
