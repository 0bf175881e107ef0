import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls/NameRefusal.js" as NameRefusal

// Asks for a preset name. The embedding screen handles the Save button's
// click, saving through save(); Cancel closes. Names are letters, figures and
// spaces, at most 20. A failed save stays open and says why.
Popup {
    id: window

    property alias savePresetButton: saveButton
    property alias presetTextField: nameField
    property string dialogTitle: ""
    // Why the last save failed; empty after a success, an edit or a close.
    property string problem: ""

    // Saves the typed name through the preset; false, with the reason shown,
    // when it failed.
    function save(preset) {
        problem = preset.savePreset(nameField.text)
        return problem.length === 0
    }

    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    padding: 0
    background: Item {}

    onClosed: {
        nameField.text = ""
        problem = ""
    }

    contentItem: Rectangle {
        color: "#071b27"
        border.color: "gray"
        radius: 10 * scaleFactor

        Text {
            anchors.top: parent.top
            anchors.topMargin: 10 * scaleFactor
            anchors.horizontalCenter: parent.horizontalCenter
            text: window.dialogTitle
            textFormat: Text.PlainText
            color: "#FFFFFF"
            font.pixelSize: 20 * fontFactor
        }

        TextField {
            id: nameField
            objectName: "presetTextField"
            // Centred, raised by half the reason when one shows, so that
            // the reason sits between the field and the buttons.
            anchors.centerIn: parent
            anchors.verticalCenterOffset: saveProblem.visible ? -(saveProblem.height + saveProblem.anchors.topMargin) / 2 : 0
            width: parent.width / 2
            height: 50 * scaleFactor
            color: "#FFFFFF"
            font.pixelSize: 16 * fontFactor
            placeholderText: "Enter preset name"
            validator: RegularExpressionValidator {
                regularExpression: /^[a-zA-Z0-9 ]{0,20}$/
            }
            background: Rectangle {
                color: "#353637"
            }
            onVisibleChanged: if (visible) forceActiveFocus()
            onTextChanged: window.problem = ""
            // The validator drops a character without a word: say why where
            // it is typed ("^" and "/" would break the mixer's line and the
            // preset's file name).
            Keys.onPressed: {
                var refusal = NameRefusal.forCharacter(event.text, /^[a-zA-Z0-9 ]$/, "a preset name",
                                                       "letters, figures and spaces only")
                if (refusal.length > 0)
                    window.problem = refusal
            }
        }

        Text {
            id: saveProblem
            objectName: "saveProblem"
            anchors.top: nameField.bottom
            anchors.topMargin: 6 * scaleFactor
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 20 * scaleFactor
            visible: text.length > 0
            text: window.problem
            textFormat: Text.PlainText
            color: "#ed8c84"
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 14 * fontFactor
        }

        Row {
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            height: 70 * scaleFactor
            spacing: 10 * scaleFactor

            component DialogChoice: Button {
                id: choice
                width: 100 * scaleFactor
                height: 60 * scaleFactor
                opacity: enabled ? 1.0 : 0.3
                contentItem: Text {
                    text: choice.text
                    color: choice.pressed ? "#834e53" : "#FFFFFF"
                    font.pixelSize: 16 * fontFactor
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    border.width: 1
                    border.color: "#465664"
                    color: choice.pressed ? "#082037" : "#071c28"
                }
            }

            DialogChoice {
                id: saveButton
                objectName: "savePresetButton"
                text: "Save"
                enabled: nameField.text.trim().length > 0
            }

            DialogChoice {
                objectName: "cancelButton"
                text: "Cancel"
                onClicked: window.close()
            }
        }
    }
}
