import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// The application update offer: a title, a progress bar while a download
// runs, and OK and Cancel buttons that only report; the owner decides what
// they do and when the prompt closes.
Popup {
    id: prompt

    property alias titleString: title.text
    property alias okText: okButton.text
    property alias cancelText: cancelButton.text
    property alias okButtonEnabled: okButton.enabled
    property alias cancelButtonEnabled: cancelButton.enabled
    property alias okButtonVisible: okButton.visible
    property alias cancelButtonVisible: cancelButton.visible
    property alias border: panel.border
    property alias progressBar: progressBar
    property alias progressBarValue: progressBar.value

    signal okButtonClicked
    signal cancelButtonClicked

    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose

    background: Rectangle {
        id: panel
        color: "#000000"
        radius: 10 * scaleFactor
    }

    contentItem: Item {
        Text {
            id: title
            objectName: "titleText"
            textFormat: Text.PlainText
            anchors.top: parent.top
            anchors.topMargin: 30 * scaleFactor
            anchors.left: parent.left
            anchors.leftMargin: 40 * scaleFactor
            anchors.right: parent.right
            anchors.rightMargin: 40 * scaleFactor
            wrapMode: Text.WordWrap
            color: "#FFFFFF"
            font.pixelSize: 16 * fontFactor
        }

        ProgressBar {
            id: progressBar
            objectName: "progressBar"
            anchors.top: title.bottom
            anchors.topMargin: 30 * scaleFactor
            anchors.left: parent.left
            anchors.leftMargin: 40 * scaleFactor
            anchors.right: parent.right
            anchors.rightMargin: 40 * scaleFactor
            visible: value > 0
            from: 0
            to: 1

            background: Rectangle {
                implicitWidth: 200 * scaleFactor
                implicitHeight: 6 * scaleFactor
                color: "#e6e6e6"
                radius: 3 * scaleFactor
            }
            contentItem: Item {
                implicitWidth: 200 * scaleFactor
                implicitHeight: 4 * scaleFactor
                Rectangle {
                    width: progressBar.visualPosition * progressBar.width
                    height: parent.height
                    radius: 2 * scaleFactor
                    color: "#307590"
                }
            }
        }

        DialogButton {
            id: okButton
            objectName: "okButton"
            anchors.right: parent.right
            anchors.rightMargin: 30 * scaleFactor
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 30 * scaleFactor
            width: 100 * scaleFactor
            height: 40 * scaleFactor
            backgroundRect.color: enabled ? "#095571" : Qt.darker("#095571", 2.0)
            backgroundRect.radius: 5 * scaleFactor
            buttonText.color: enabled ? "#FFFFFF" : "#888888"
            onClicked: prompt.okButtonClicked()
        }

        DialogButton {
            id: cancelButton
            objectName: "cancelButton"
            anchors.right: okButton.left
            anchors.rightMargin: 30 * scaleFactor
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 30 * scaleFactor
            width: 100 * scaleFactor
            height: 40 * scaleFactor
            visible: text.length > 0
            backgroundRect.color: "transparent"
            backgroundRect.radius: 5 * scaleFactor
            buttonText.color: "#657280"
            onClicked: prompt.cancelButtonClicked()
        }
    }
}
