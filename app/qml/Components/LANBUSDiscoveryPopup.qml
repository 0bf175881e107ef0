import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// What LanBus discovery does, shown before it is switched on. Closes only
// through its buttons; the host decides what they do and whether the popup
// shows next time.
Popup {
    id: root

    property real boxHeight: height * 0.15
    property alias chkBtn: chkBtn
    readonly property string mixerText: "Mixer:\n\nWhen Quillon Discovery is on, you can plug in any Quillon enabled"
                                        + " devices and they will be automatically added to the system."
                                        + " Input and output settings may change based on these discoveries."
                                        + "\n\nWhen you have finished plugging in your system, press the Quillon"
                                        + " icon again to return to normal usage."
                                        + "\n\nCAUTION: In Quillon Discovery mode phantom power will be turned on"
                                        + " for all channels."
                                        + " In rare cases some devices may be damaged by the presence of phantom"
                                        + " power."
    readonly property string speakerText: "\n\n\nSpeaker:\n\nYour mixer will now discover any Quillon enabled"
                                          + " devices that are plugged in.  Make sure that:"
                                          + "\n\n1) Volumes on your mixer outputs and your speaker inputs are"
                                          + " turned UP at least half way."
                                          + "\n\n2) Since phantom power will be turned ON for each channel, make"
                                          + " sure devices that may be damaged by the presence of phantom power"
                                          + " are not connected (this may include old mics and computers plugged"
                                          + " into the system with XLR adapters)."
                                          + "\n\n3) Once all of your devices are discovered, turn OFF Discovery by"
                                          + " pressing the icon again."
                                          + "\n\nThis process may take a few minutes."
    property string displayText: mixerText + speakerText

    signal okBtnClicked
    signal cancelBtnClicked

    modal: true
    opacity: 0.8
    closePolicy: Popup.NoAutoClose
    padding: 0

    background: Rectangle {
        color: "black"
        radius: 7
    }

    contentItem: Item {
        // The explanation runs longer than the popup: it scrolls, and says so
        // with a bar that stays while there is more to read.
        Flickable {
            id: textArea
            objectName: "lanbusTextArea"
            anchors.fill: parent
            anchors.margins: 30 * scaleFactor
            anchors.bottomMargin: 110 * scaleFactor
            contentHeight: explanation.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                objectName: "lanbusScrollBar"
                policy: textArea.contentHeight > textArea.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }
            Text {
                id: explanation
                objectName: "lanbusText"
                width: textArea.width - 20 * scaleFactor
                wrapMode: Text.WordWrap
                text: root.displayText
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 18 * fontFactor
            }
        }

        CustomCheckBox {
            id: chkBtn
            objectName: "lanbusCheck"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 30 * scaleFactor
            txt: "Don't show this message again"
        }

        Row {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 30 * scaleFactor
            spacing: 16 * scaleFactor

            DialogButton {
                objectName: "lanbusCancel"
                width: 100 * scaleFactor
                height: 40 * scaleFactor
                text: "Cancel"
                buttonText.color: "#657280"
                onClicked: root.cancelBtnClicked()
            }
            DialogButton {
                objectName: "lanbusOk"
                width: 100 * scaleFactor
                height: 40 * scaleFactor
                text: "OK"
                backgroundRect.color: "#095571"
                onClicked: root.okBtnClicked()
            }
        }
    }
}
