import QtQuick 2.15
import QtQuick.Controls 2.15

// The earlier instrument strip: the instrument's name, the monitor it is
// sent to ("NO MON" or one of four aux outputs), a fader and solo. It edits
// the channel it is given: name, monitor (0 none, 1 to 4 the aux outputs),
// gain (0..1) and solo.
Item {
    id: strip

    property var channel: null
    readonly property var monitors: ["NO MON", "AUX1", "AUX2", "AUX3", "AUX4"]

    implicitWidth: 110 * scaleFactor
    implicitHeight: 560 * scaleFactor

    Rectangle {
        anchors.fill: parent
        color: "#101b20"
        border.color: "#276580"
    }

    Column {
        id: column
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 6 * scaleFactor
        spacing: 6 * scaleFactor

        TextField {
            id: nameField
            objectName: "nameField"
            width: parent.width
            text: strip.channel ? strip.channel.name : ""
            color: "white"
            font.pointSize: 11 * fontFactor
            validator: RegExpValidator { regExp: /^[a-zA-Z0-9 ']{0,20}$/ }
            background: Rectangle { color: "#192835" }
            onEditingFinished: {
                if (strip.channel)
                    strip.channel.name = text
            }
        }

        Repeater {
            model: strip.monitors

            Rectangle {
                objectName: "monitor" + index
                readonly property bool chosen: strip.channel !== null && strip.channel.monitor === index
                width: column.width
                height: 24 * scaleFactor
                radius: 3 * scaleFactor
                color: chosen ? "#095571" : "transparent"
                border.color: "#50E3C2"

                Text {
                    anchors.centerIn: parent
                    text: modelData
                    textFormat: Text.PlainText
                    color: "white"
                    font.pointSize: 10 * fontFactor
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        if (strip.channel)
                            strip.channel.monitor = index
                    }
                }
            }
        }
    }

    Slider {
        id: fader
        objectName: "fader"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: column.bottom
        anchors.bottom: soloButton.top
        anchors.margins: 6 * scaleFactor
        orientation: Qt.Vertical
        from: 0
        to: 1
        value: strip.channel ? strip.channel.gain : 0
        onMoved: {
            if (strip.channel)
                strip.channel.gain = value
        }
    }

    Rectangle {
        id: soloButton
        objectName: "soloButton"
        anchors.left: column.left
        anchors.right: column.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6 * scaleFactor
        height: 28 * scaleFactor
        radius: 3 * scaleFactor
        color: strip.channel && strip.channel.solo ? "#C16C00" : "transparent"
        border.color: "#C16C00"

        Text {
            anchors.centerIn: parent
            text: "SOLO"
            color: "white"
            font.pointSize: 10 * fontFactor
        }

        MouseArea {
            anchors.fill: parent
            onClicked: {
                if (strip.channel)
                    strip.channel.solo = !strip.channel.solo
            }
        }
    }
}
