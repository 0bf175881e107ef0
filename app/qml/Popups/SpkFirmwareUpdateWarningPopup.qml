import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// The warning that loudspeakers need a recent firmware for the mixer's
// mode. The top bar binds the check box and acts on "OK"; the popup does not
// close itself.
Popup {
    id: popup

    property real boxHeight: height * 0.15
    property alias chkBtn: checkBox

    signal okBtnClicked

    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    padding: 0

    background: Rectangle {
        color: "black"
        radius: 7
    }

    contentItem: Item {
        Row {
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: lower.top
            anchors.margins: 20 * scaleFactor
            spacing: 10 * scaleFactor

            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 75 * scaleFactor
                height: 75 * scaleFactor
                source: "qrc:///Icons/Warning.png"
                fillMode: Image.PreserveAspectFit
            }
            Text {
                objectName: "warningText"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 85 * scaleFactor
                height: parent.height
                fontSizeMode: Text.Fit
                minimumPixelSize: 8
                verticalAlignment: Text.AlignVCenter
                text: "\n  Speakers require firmware version v1.0.91 and above for QLN mode to work.\n\n  Check the current"
                      + " version and update if required by clicking Menu->Firware Update section."
                color: "white"
                font.pixelSize: 16 * fontFactor
                wrapMode: Text.WordWrap
            }
        }

        Item {
            id: lower
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 20 * scaleFactor
            height: Math.max(popup.boxHeight, 40 * scaleFactor)

            CustomCheckBox {
                id: checkBox
                objectName: "dontShowAgain"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: popup.width / 2
                height: popup.boxHeight
                txt: "Don't show this message again"
            }

            DialogButton {
                objectName: "okButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 100 * scaleFactor
                height: 40 * scaleFactor
                text: "OK"
                backgroundRect.color: "#095571"
                backgroundRect.radius: 5 * scaleFactor
                onClicked: popup.okBtnClicked()
            }
        }
    }
}
