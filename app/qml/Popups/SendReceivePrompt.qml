import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// After connecting to a mixer with a system open: send the system to the
// mixer, or take the mixer's settings (the choice offered first).
Popup {
    id: prompt
    objectName: "sendReceivePrompt"

    property bool sendChosen: false
    property alias confirmBtn: confirmBtn

    // Receiving has started; the scene shows its overlay.
    signal receiving

    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    width: 660 * scaleFactor
    height: 400 * scaleFactor
    padding: 0

    onVisibleChanged: {
        if (visible)
            sendChosen = false
    }

    background: Rectangle {
        color: "black"
    }

    component Tile: Rectangle {
        id: tile
        property bool chosen: false
        property alias image: picture.source
        property alias text: caption.text
        signal choose

        width: 290 * scaleFactor
        height: 270 * scaleFactor
        color: "#101b20"

        Rectangle {
            objectName: "checkButton"
            x: 12 * scaleFactor
            y: 12 * scaleFactor
            width: 28 * scaleFactor
            height: width
            radius: width / 2
            color: tile.chosen ? "#70FAE0" : "transparent"
            border.color: tile.chosen ? "#70FAE0" : "#9b9b9b"
            border.width: 2

            Text {
                anchors.centerIn: parent
                visible: tile.chosen
                text: "\u2713"
                color: "#101b20"
                font.pointSize: 14 * fontFactor
                font.bold: true
            }
        }

        Image {
            id: picture
            anchors.horizontalCenter: parent.horizontalCenter
            y: 50 * scaleFactor
            width: 100 * scaleFactor
            height: 100 * scaleFactor
            fillMode: Image.PreserveAspectFit
        }

        Text {
            id: caption
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: picture.bottom
            anchors.topMargin: 20 * scaleFactor
            horizontalAlignment: Text.AlignHCenter
            color: "white"
            font.pointSize: 16 * fontFactor
        }

        MouseArea {
            anchors.fill: parent
            onClicked: tile.choose()
        }
    }

    contentItem: Item {
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 30 * scaleFactor
            spacing: 20 * scaleFactor

            Tile {
                objectName: "sendTile"
                chosen: prompt.sendChosen
                image: "qrc:///Icons/Icon_MI-SendSettings.png"
                text: "Send current settings\nto the mixer hardware"
                onChoose: prompt.sendChosen = true
            }

            Tile {
                objectName: "receiveTile"
                chosen: !prompt.sendChosen
                image: "qrc:///Icons/Icon_MI-LoadNew.png"
                text: "Receive current settings\nfrom the mixer hardware"
                onChoose: prompt.sendChosen = false
            }
        }

        ImageButton {
            id: confirmBtn
            objectName: "confirmBtn"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 20 * scaleFactor
            width: 120 * scaleFactor
            height: 40 * scaleFactor
            text: "Confirm"
            backgroundRect.color: "#095571"
            backgroundRect.radius: 8
            onClicked: {
                prompt.close()
                if (prompt.sendChosen) {
                    mixerModel.sendSystemData(lobbySystemListModel.systemPath())
                } else {
                    prompt.receiving()
                    mixerModel.appendCommand("INIT")
                }
            }
        }
    }
}
