import QtQuick 2.15
import "../CustomControls"

// Page 2 of the mixer connection: send or receive for a mixer of the loaded
// system's type, otherwise a new system for the mixer.
Item {
    id: page

    property bool mixerMatches: false
    property bool sendChosen: false

    signal closeClicked
    signal backClicked
    signal continueClicked

    state: !mixerMatches ? "ConfirmLoadNew" : (sendChosen ? "ConfirmSend" : "ConfirmReceive")
    onVisibleChanged: {
        if (visible)
            sendChosen = false
    }

    states: [
        State { name: "ConfirmSend" },
        State { name: "ConfirmReceive" },
        State { name: "ConfirmLoadNew" }
    ]

    ConnectMixerHead {
        id: head
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        step: 2
        onCloseClicked: page.closeClicked()
    }

    Row {
        id: options
        anchors.top: head.bottom
        anchors.topMargin: 20 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 20 * scaleFactor

        SyncOptionTile {
            objectName: "sendCheckButton"
            visible: page.mixerMatches
            chosen: page.sendChosen
            image: "qrc:///Icons/Icon_MI-SendSettings.png"
            text: "Send current settings\nto the mixer hardware"
            onChoose: page.sendChosen = true
        }

        SyncOptionTile {
            objectName: "receiveCheckButton"
            visible: page.mixerMatches
            chosen: !page.sendChosen
            image: "qrc:///Icons/Icon_MI-LoadNew.png"
            text: "Receive current settings\nfrom the mixer hardware"
            onChoose: page.sendChosen = false
        }

        SyncOptionTile {
            objectName: "loadNewCheckButton"
            visible: !page.mixerMatches
            chosen: true
            image: "qrc:///Icons/Icon_NewMixer.png"
            text: "Load new mixer"
        }
    }

    Row {
        objectName: "mismatchWarning"
        anchors.top: options.bottom
        anchors.topMargin: 15 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10 * scaleFactor
        visible: !page.mixerMatches && lobbySystemListModel.currentSystemType !== ""

        Image {
            width: 30 * scaleFactor
            height: 30 * scaleFactor
            fillMode: Image.PreserveAspectFit
            source: "qrc:///Icons/Warning.png"
        }

        Text {
            width: 700 * scaleFactor
            wrapMode: Text.Wrap
            text: "The loaded system does not match with your current mixer selection. Go back to device list if you want to choose a different mixer or select the option below."
            color: "#A9A9A9"
            font.family: "Helvetica"
            font.pixelSize: 14 * fontFactor
        }
    }

    Text {
        objectName: "choiceCaption"
        anchors.top: options.bottom
        anchors.topMargin: 15 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        visible: page.mixerMatches || lobbySystemListModel.currentSystemType === ""
        text: page.state === "ConfirmSend" ? "Send current settings to the mixer hardware"
            : page.state === "ConfirmReceive" ? "Receive current settings from the mixer hardware" : "Load new mixer"
        textFormat: Text.PlainText
        color: "#A9A9A9"
        font.family: "Helvetica"
        font.pixelSize: 16 * fontFactor
    }

    ConnectMixerButtons {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        backText: "Go back to the device list"
        forwardText: "Continue"
        forwardName: "continueBtn"
        onBackClicked: page.backClicked()
        onForwardClicked: page.continueClicked()
    }
}
