import QtQuick 2.15
import LobbySystemListModel 1.0
import "../CustomControls"
import "../Popups"

// Page 3 of the mixer connection: the choice once more, then the send, or a
// system for the received settings or the new mixer, named by the user.
Item {
    id: page

    property string selectedIpAddress
    property string selectedWmModel
    // How long the prompt's answer waits before the system is made.
    property alias createInterval: createTimer.interval
    property alias createSystemPropmt: createSystemPropmt

    signal closeClicked
    signal backClicked
    // The connection is under way: the popup closes.
    signal confirmed

    function confirm() {
        if (state === "ConfirmSend") {
            lobbySystemListModel.syncAction = LobbySystemListModel.SyncSend
            confirmed()
            mixerModel.connectToDevice(selectedIpAddress, selectedWmModel)
            return
        }
        lobbySystemListModel.selectedIpAddress = selectedIpAddress
        lobbySystemListModel.selectedWmModel = selectedWmModel
        createSystemPropmt.open()
    }

    function nameChosen() {
        var name = createSystemPropmt.systemNameString.text
        var problem = lobbySystemListModel.systemNameProblem(name, -1)
        if (problem.length > 0) {
            messageDialog.titleString = problem
            messageDialog.open()
            return
        }
        createTimer.systemName = name
        createTimer.start()
    }

    function createSystem(name) {
        if (!lobbySystemListModel.createNewSystemAndSync(name, selectedWmModel)) {
            messageDialog.titleString = "'" + name + "' cannot be the name of a system."
            messageDialog.open()
            return
        }
        createSystemPropmt.close()
        lobbySystemListModel.syncAction = LobbySystemListModel.SyncNew
        confirmed()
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
        step: 3
        onCloseClicked: page.closeClicked()
    }

    Column {
        // The name prompt is see-through.
        visible: !createSystemPropmt.visible
        anchors.top: head.bottom
        anchors.topMargin: 40 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 20 * scaleFactor

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 100 * scaleFactor
            height: 100 * scaleFactor
            fillMode: Image.PreserveAspectFit
            source: page.state === "ConfirmSend" ? "qrc:///Icons/Icon_MI-SendSettings.png"
                : page.state === "ConfirmReceive" ? "qrc:///Icons/Icon_MI-LoadNew.png" : "qrc:///Icons/Icon_NewMixer.png"
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10 * scaleFactor

            Image {
                visible: page.state === "ConfirmSend"
                width: 30 * scaleFactor
                height: 30 * scaleFactor
                fillMode: Image.PreserveAspectFit
                source: "qrc:///Icons/Warning.png"
            }

            Text {
                objectName: "confirmText"
                text: page.state === "ConfirmSend" ? "Current mix settings in the app will overwrite mixer hardware settings"
                    : page.state === "ConfirmReceive" ? "Receive current settings from the mixer hardware" : "Load new mixer"
                textFormat: Text.PlainText
                color: "white"
                font.family: "Helvetica"
                font.pixelSize: 18 * fontFactor
            }
        }
    }

    ConnectMixerButtons {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        backText: "Go back to Connect"
        forwardText: page.state === "ConfirmSend" ? "Send to Mixer"
            : page.state === "ConfirmReceive" ? "Receive from Mixer" : "Create New System"
        forwardName: "confirmButton"
        onBackClicked: {
            lobbySystemListModel.syncAction = LobbySystemListModel.SyncReceive
            page.backClicked()
        }
        onForwardClicked: page.confirm()
    }

    Timer {
        id: createTimer
        objectName: "createTimer"
        property string systemName
        interval: 100
        onTriggered: page.createSystem(systemName)
    }

    MySystemPrompt {
        id: createSystemPropmt
        objectName: "createSystemPropmt"
        parent: page
        width: 850 * scaleFactor
        height: 255 * scaleFactor
        x: (page.width - width) / 2
        y: (page.height - height) / 2
        titleString.text: "Name your system"
        actionString.text: "OK"
        cancelString.text: "Cancel"
        onAboutToShow: systemNameString.text = lobbySystemListModel.lobbySystemDefaultName
        onActionButtonClicked: page.nameChosen()
        onCancelButtonClicked: close()

        ActionPromptPopup {
            id: messageDialog
            objectName: "nameTakenMessage"
            width: createSystemPropmt.width * 0.7
            height: createSystemPropmt.height * 0.8
            x: (createSystemPropmt.width - width) / 2
            y: (createSystemPropmt.height - height) / 2
            border.color: "#888888"
            border.width: Math.max(1, 2 * scaleFactor)
            actionString: "OK"
            onActionBtnClicked: close()
        }
    }
}
