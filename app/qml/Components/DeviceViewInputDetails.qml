import QtQuick 2.15
import "../CustomControls"

// The device view's details of the input touched: its instrument, names,
// input type, preset and preamp.
Item {
    id: details

    property var mixerChannel: null
    readonly property bool lanBus: mixerChannel !== null && mixerChannel.lanBusDevice

    Image {
        id: picture
        anchors.left: parent.left
        anchors.leftMargin: 20 * scaleFactor
        anchors.verticalCenter: parent.verticalCenter
        width: 90 * scaleFactor
        height: width
        fillMode: Image.PreserveAspectFit
        source: details.mixerChannel !== null ? details.mixerChannel.imageSource : ""
        sourceSize.width: width
        sourceSize.height: height
    }
    Column {
        anchors.left: picture.right
        anchors.leftMargin: 20 * scaleFactor
        anchors.verticalCenter: parent.verticalCenter
        width: 300 * scaleFactor
        spacing: 4 * scaleFactor
        Text {
            objectName: "inputTypeName"
            width: parent.width
            elide: Text.ElideRight
            text: details.mixerChannel !== null ? details.mixerChannel.typeName : ""
            textFormat: Text.PlainText
            color: "#33B5E5"
            font.pixelSize: 30 * scaleFactor
            font.family: "Helvetica"
        }
        Text {
            width: parent.width
            elide: Text.ElideRight
            text: details.mixerChannel !== null ? details.mixerChannel.userName : ""
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 18 * scaleFactor
            font.family: "Helvetica"
        }
    }
    Column {
        x: 480 * scaleFactor
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12 * scaleFactor
        Rectangle {
            objectName: "inputTypeBox"
            width: inputTypeText.width + 24 * scaleFactor
            height: 36 * scaleFactor
            radius: 4 * scaleFactor
            color: details.lanBus ? "#6EA62A" : "#C39215"
            Text {
                id: inputTypeText
                objectName: "inputTypeText"
                anchors.centerIn: parent
                text: "Input Type : " + (details.mixerChannel !== null && details.mixerChannel.inputName.length > 0
                                         ? details.mixerChannel.inputName : "None")
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 16 * scaleFactor
                font.family: "Helvetica"
            }
        }
        Text {
            objectName: "presetText"
            text: "Preset   " + ": " + (details.mixerChannel !== null && details.mixerChannel.presetName.length > 0
                                        ? details.mixerChannel.presetName : "None")
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 16 * scaleFactor
            font.family: "Helvetica"
        }
    }
    Item {
        id: preamp
        objectName: "preampDial"
        anchors.right: parent.right
        anchors.rightMargin: 40 * scaleFactor
        anchors.verticalCenter: parent.verticalCenter
        width: 100 * scaleFactor
        height: 120 * scaleFactor
        readonly property real value: details.mixerChannel !== null ? details.mixerChannel.inputGain : 0

        Canvas {
            id: dial
            anchors.horizontalCenter: parent.horizontalCenter
            width: 90 * scaleFactor
            height: width
            onWidthChanged: requestPaint()
            Connections {
                target: preamp
                function onValueChanged() { dial.requestPaint() }
            }
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                var r = width / 2 - 6 * scaleFactor
                var start = 0.75 * Math.PI
                var span = 1.5 * Math.PI
                ctx.lineWidth = 6 * scaleFactor
                ctx.strokeStyle = "#3A4A5A"
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, r, start, start + span)
                ctx.stroke()
                ctx.strokeStyle = "#33B5E5"
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, r, start, start + span * Math.max(0, Math.min(1, preamp.value)))
                ctx.stroke()
            }
            Text {
                anchors.centerIn: parent
                text: details.mixerChannel !== null ? details.mixerChannel.inputGaininDb : ""
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 13 * scaleFactor
                font.family: "Helvetica"
            }
        }
        Text {
            anchors.top: dial.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Preamp"
            color: "white"
            font.pixelSize: 14 * scaleFactor
            font.family: "Helvetica"
        }
    }
}
