import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Components"
import "../CustomControls"

// After connecting to a mixer with a system open: send the system to the
// mixer, or take the mixer's settings (the choice offered first). When the
// system was changed while no mixer was connected, it says what each choice
// does to those changes.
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

    contentItem: Item {
        Text {
            id: title
            objectName: "sendReceiveTitle"
            x: 20 * scaleFactor
            y: 12 * scaleFactor
            width: parent.width - 40 * scaleFactor
            text: "Send or Receive Settings"
            textFormat: Text.PlainText
            color: "#9b9b9b"
            font.pixelSize: 20 * fontFactor
            elide: Text.ElideRight
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: title.bottom
            anchors.topMargin: 10 * scaleFactor
            spacing: 20 * scaleFactor

            SyncOptionTile {
                objectName: "sendTile"
                chosen: prompt.sendChosen
                image: "qrc:///Icons/Icon_MI-SendSettings.png"
                text: "Send current settings\nto the mixer hardware"
                onChoose: prompt.sendChosen = true
            }

            SyncOptionTile {
                objectName: "receiveTile"
                chosen: !prompt.sendChosen
                image: "qrc:///Icons/Icon_MI-LoadNew.png"
                text: "Receive current settings\nfrom the mixer hardware"
                onChoose: prompt.sendChosen = false
            }
        }

        Text {
            objectName: "changedSinceMixerNote"
            visible: mixerModel.changedSinceMixer
            anchors.left: parent.left
            anchors.right: confirmBtn.left
            anchors.bottom: parent.bottom
            anchors.margins: 20 * scaleFactor
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            color: "#F5A623"
            font.pointSize: 12 * fontFactor
            text: "This system holds changes made while no mixer was connected. "
                  + "Send keeps them and puts them on the mixer; Receive replaces them with the mixer's settings."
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
