import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// The warning that the connected mixer's firmware is too old. The pointer to
// the maker's firmware page is left out while that address is not configured.
Popup {
    id: popup

    property string currentFirmwareVersion

    readonly property string message: {
        var paragraphs = ["The firmware in the Wm mixer is not up to date. Update your mixer to the latest firmware."]
        if (appSettings.mixerFirmwarePageUrl.length > 0)
            paragraphs.push("Visit " + appSettings.mixerFirmwarePageUrl + " to get the latest firmware.")
        paragraphs.push("CAUTION: All features may not work with the existing firmware version: "
                        + currentFirmwareVersion + ".")
        return paragraphs.join("\n\n")
    }

    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    padding: 0

    background: Item {}

    contentItem: Item {
        Rectangle {
            anchors.fill: parent
            anchors.margins: 20 * scaleFactor
            color: "black"
            radius: 7 * scaleFactor
            border.color: "grey"
            border.width: 3 * scaleFactor

            Text {
                objectName: "warningText"
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 30 * scaleFactor
                text: popup.message
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 16 * fontFactor
                wrapMode: Text.WordWrap
            }

            DialogButton {
                objectName: "okButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 30 * scaleFactor
                width: 110 * scaleFactor
                height: 50 * scaleFactor
                text: "OK"
                backgroundRect.color: "#095571"
                backgroundRect.radius: 5 * scaleFactor
                onClicked: popup.close()
            }
        }
    }
}
