import QtQuick 2.15
import "../CustomControls"

// Shown once at the first start: the loudspeakers need a recent firmware.
// "Continue" closes the overlay; the main window acts on its closing.
Rectangle {
    id: instruction
    objectName: "firmwareInstruction"

    property string contentString: "If you own KWD300 loudspeakers, please make sure you update their firmware to"
                                   + " version 1.0.1.91. This can be done with the KWD Connect app before using the"
                                   + " Quillon app(preferred) or with the Quillon app by starting in Loudspeaker Only mode."

    color: "black"
    radius: 10 * scaleFactor

    Text {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 20 * scaleFactor
        text: "KWD300 Firmware Update"
        color: "#9b9b9b"
        font.pixelSize: 20 * fontFactor
    }

    Text {
        objectName: "contentText"
        anchors.centerIn: parent
        width: parent.width * 0.9
        text: instruction.contentString
        textFormat: Text.PlainText
        color: "#9b9b9b"
        font.pixelSize: 18 * fontFactor
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
    }

    DialogButton {
        objectName: "continueButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20 * scaleFactor
        width: 170 * scaleFactor
        height: 42 * scaleFactor
        text: "Continue"
        backgroundRect.color: "#095571"
        backgroundRect.radius: 7 * scaleFactor
        onClicked: kwd300FirmwareInstructionOverlay.close()
    }
}
