import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// "Update Speaker Settings": whether a loudspeaker's settings are about to
// be overwritten (OK) or kept (LEAVE CURRENT SETTINGS). Closes only through
// its buttons; the owner acts on updateSVs.
Popup {
    id: root

    property string speakerId: ""
    property string prompt: ""
    // Which way the values go with each button; not shown when empty.
    property string direction: ""
    property alias chkBtn: chkBtn
    property bool doNotShowAgain: false
    property real boxHeight: height * 0.15

    signal updateSVs(bool doPush)
    signal okBtnClicked
    signal currentSettingBtnClicked

    modal: true
    dim: false
    opacity: 0.9
    closePolicy: Popup.NoAutoClose
    padding: 0

    background: Rectangle {
        color: "black"
        radius: 7
    }

    contentItem: Item {
        Column {
            anchors.fill: parent
            anchors.margins: 20 * scaleFactor
            spacing: 16 * scaleFactor

            Text {
                objectName: "promptTitle"
                text: "Update Speaker Settings"
                color: "white"
                font.pixelSize: 18 * fontFactor
                font.bold: true
            }
            Text {
                objectName: "promptText"
                width: parent.width
                wrapMode: Text.WordWrap
                text: "Your loudspeaker settings are about to " + root.prompt
                      + ". This will overwrite the current speaker settings."
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 16 * fontFactor
            }
            Text {
                objectName: "directionText"
                width: parent.width
                wrapMode: Text.WordWrap
                text: root.direction
                textFormat: Text.PlainText
                visible: text !== ""
                color: "white"
                font.pixelSize: 14 * fontFactor
            }
            CustomCheckBox {
                id: chkBtn
                objectName: "doNotShowCheck"
                txt: "Don't show this message again"
                isChecked: root.doNotShowAgain
                onCheckClicked: root.doNotShowAgain = !root.doNotShowAgain
            }
        }

        Row {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 20 * scaleFactor
            spacing: 16 * scaleFactor

            DialogButton {
                objectName: "leaveButton"
                width: root.width * 0.4
                height: 40 * scaleFactor
                text: "LEAVE CURRENT SETTINGS"
                backgroundRect.color: "transparent"
                backgroundRect.border.color: "#095571"
                backgroundRect.border.width: 2
                onClicked: {
                    root.close()
                    root.updateSVs(false)
                }
            }
            DialogButton {
                objectName: "okButton"
                width: 100 * scaleFactor
                height: 40 * scaleFactor
                text: "OK"
                backgroundRect.color: "#095571"
                onClicked: {
                    root.close()
                    root.updateSVs(true)
                }
            }
        }
    }
}
