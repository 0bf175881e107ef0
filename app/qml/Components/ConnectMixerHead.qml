import QtQuick 2.15
import "../CustomControls"

// The head of every page of the mixer connection: the title, the close
// button and the three steps with the page's own highlighted.
Item {
    id: head

    // 1 Select, 2 Connect, 3 Confirm.
    property int step: 1

    signal closeClicked

    height: 150 * scaleFactor

    Text {
        anchors.top: parent.top
        anchors.topMargin: 25 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Connect to Mixer"
        color: "white"
        font.family: "Helvetica"
        font.pixelSize: 24 * fontFactor
    }

    ImageButton {
        objectName: "closeButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 20 * scaleFactor
        width: 30 * scaleFactor
        height: 30 * scaleFactor
        backgroundImage.source: "qrc:///Icons/Icon_Cancel.png"
        onClicked: head.closeClicked()
    }

    Row {
        id: steps
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter

        Repeater {
            model: ["Select", "Connect", "Confirm"]

            Row {
                Rectangle {
                    visible: index > 0
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.verticalCenterOffset: -10 * scaleFactor
                    width: 120 * scaleFactor
                    height: 2 * scaleFactor
                    color: "#475660"
                }

                Column {
                    spacing: 5 * scaleFactor

                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 36 * scaleFactor
                        height: width
                        radius: width / 2
                        readonly property bool current: index + 1 === head.step
                        color: current ? "#50e3c2" : "transparent"
                        border.color: current ? "#50e3c2" : "#475660"
                        border.width: 2 * scaleFactor

                        Text {
                            anchors.centerIn: parent
                            text: index + 1
                            textFormat: Text.PlainText
                            color: parent.current ? "black" : "#A9A9A9"
                            font.family: "Helvetica"
                            font.pixelSize: 16 * fontFactor
                        }
                    }

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: modelData
                        textFormat: Text.PlainText
                        color: index + 1 === head.step ? "#50e3c2" : "#A9A9A9"
                        font.family: "Helvetica"
                        font.pixelSize: 14 * fontFactor
                    }
                }
            }
        }
    }
}
