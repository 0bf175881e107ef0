import QtQuick 2.15

// The device view's details of the output touched: the LanBus loudspeaker on it.
Item {
    id: details

    // A mix output or an aux master strip.
    property var speaker: null

    Image {
        id: picture
        anchors.left: parent.left
        anchors.leftMargin: 20 * scaleFactor
        anchors.verticalCenter: parent.verticalCenter
        width: 90 * scaleFactor
        height: width
        fillMode: Image.PreserveAspectFit
        source: details.speaker !== null ? details.speaker.connectedSpeakerImage : ""
        sourceSize.width: width
        sourceSize.height: height
    }
    Text {
        objectName: "speakerName"
        anchors.left: picture.right
        anchors.leftMargin: 20 * scaleFactor
        anchors.verticalCenter: parent.verticalCenter
        text: details.speaker !== null ? details.speaker.connectedSpeakerName : ""
        textFormat: Text.PlainText
        color: "#33B5E5"
        font.pixelSize: 30 * scaleFactor
        font.family: "Helvetica"
    }
}
