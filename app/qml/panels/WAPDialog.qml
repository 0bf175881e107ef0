import QtQuick 2.15
import "../CustomControls"
import "../Popups"
import "../controls"

// The Wi-Fi dialog: the network name, pass phrase and security type that are
// stored and handed to every loudspeaker found. Shown in the main window's
// Wi-Fi overlay; every opening reads the stored values again.
Rectangle {
    id: dialog
    objectName: "wapDialog"

    // Done: the values were handed over while a LanBus discovery waited for
    // them; cancelled: closed without handing anything over.
    signal wiFiSettingsDone
    signal wiFiSettingsCanceled

    // How often loudspeakers in their set-up network are looked for; tests shorten it.
    property int searchInterval: 5000
    // The field still holds the stored pass phrase, untouched: it stays
    // masked, and the first edit clears it, so it is never shown back.
    property bool holdsStoredPassPhrase: false
    // The user edited the pass phrase since the dialog opened: the stored one,
    // arriving late, no longer replaces it.
    property bool passPhraseTyped: false
    readonly property bool nameGiven: nameField.text.trim().length > 0
    property alias nameField: nameField
    property alias passwordField: passwordField
    property alias securityHelp: helpPrompt

    function mixerOnline() {
        return !mixerModel.isDisconnected && !mixerModel.inOfflineMode
    }

    function fill() {
        nameField.text = appSettings.ssid
        passPhraseTyped = false
        fillPassPhrase()
    }

    function fillPassPhrase() {
        passwordField.text = appSettings.password
        holdsStoredPassPhrase = passwordField.text.length > 0
    }

    function forgetStoredPassPhrase() {
        if (!holdsStoredPassPhrase)
            return
        holdsStoredPassPhrase = false
        passwordField.text = ""
    }

    function chooseSecurity(type) {
        appSettings.securityType = type
        appState.wapSecurity = appSettings.securityType
    }

    function set() {
        var name = nameField.text.trim()
        var passPhrase = passwordField.text.trim()
        // An empty field is not the stored pass phrase while that is still being read.
        var problem = !passPhraseTyped && !appSettings.passwordKnown
                ? "The stored pass phrase is still being read. Type it, or try again in a moment."
                : appState.wapValueProblem(name, passPhrase)
        if (problem.length > 0) {
            problemPrompt.titleString = problem
            problemPrompt.open()
            return
        }
        appSettings.ssid = name
        appSettings.password = passPhrase
        appState.wapSSID = appSettings.ssid
        appState.wapPwd = appSettings.password
        appState.wapSecurity = appSettings.securityType
        appState.writeWapSettings(name, passPhrase)
        var found = foundSpeakers.count > 0
        if (found) {
            appState.findAPModeSpeaker(false)
            appState.setWAP(true)
        }
        if (topMenubar.runLanbusOnWap) {
            wiFiSettingsDone()
            topMenubar.runLanbusOnWap = false
        }
        visible = false
        if (lobbySystemListModel.currentSystemTypeIndex === 0) {
            wapDialog3.visible = true
        } else if (appSettings.showSpeakerOnBoarding && !appState.inMixerMode && mixerOnline()) {
            wapOverlay.close()
            appSettings.showSpeakerOnBoarding = false
            onBoardingWizard.show("OB_DISCOVERED_SPEAKERS", true)
        } else if (!mixerOnline() && !found) {
            wapDialog3.visible = true
        } else {
            wapOverlay.close()
        }
    }

    function cancel() {
        if (appSettings.showSpeakerOnBoarding && !appState.inMixerMode && !mixerModel.inDeviceView) {
            appSettings.showSpeakerOnBoarding = false
            onBoardingWizard.show("OB_DISCOVERED_SPEAKERS", true)
        }
        wapOverlay.close()
        visible = false
        wiFiSettingsCanceled()
    }

    color: "black"
    radius: 10 * scaleFactor

    onVisibleChanged: {
        if (!visible)
            return
        appState.findAPModeSpeaker(true)
        fill()
    }

    Connections {
        target: appSettings
        function onPasswordChanged() {
            if (dialog.visible && !dialog.passPhraseTyped)
                dialog.fillPassPhrase()
        }
    }

    Timer {
        objectName: "accessPointSearchTimer"
        interval: dialog.searchInterval
        repeat: true
        running: dialog.visible
        onTriggered: appState.findAPModeSpeaker(true)
    }

    Text {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 20 * scaleFactor
        text: "Connect to Network"
        color: "#9b9b9b"
        font.pixelSize: 20 * fontFactor
    }

    ImageButton {
        objectName: "closeButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 20 * scaleFactor
        width: 30 * scaleFactor
        height: 30 * scaleFactor
        backgroundImage.source: "qrc:///Icons/Icon_Cancel.png"
        onClicked: dialog.cancel()
    }

    Column {
        id: fields
        anchors.top: parent.top
        anchors.topMargin: 90 * scaleFactor
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 80 * scaleFactor
        anchors.rightMargin: 80 * scaleFactor
        spacing: 12 * scaleFactor

        Text {
            width: parent.width
            text: "Enter the details of your Wi-Fi network."
            color: "#9b9b9b"
            font.pixelSize: 16 * fontFactor
            horizontalAlignment: Text.AlignHCenter
        }

        Item {
            width: 1
            height: 10 * scaleFactor
        }

        Text {
            text: "Network Name"
            color: "#9b9b9b"
            font.pixelSize: 16 * fontFactor
        }
        TextInput {
            id: nameField
            objectName: "networkNameField"
            width: parent.width
            color: "white"
            font.pixelSize: 16 * fontFactor
            inputMethodHints: Qt.ImhNoAutoUppercase
            clip: true
        }
        Rectangle {
            width: parent.width
            height: 1
            color: "white"
        }

        Item {
            width: 1
            height: 10 * scaleFactor
        }

        Text {
            text: "Password"
            color: "#9b9b9b"
            font.pixelSize: 16 * fontFactor
        }
        TextInput {
            id: passwordField
            objectName: "passwordField"
            width: parent.width
            color: "white"
            font.pixelSize: 16 * fontFactor
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
            clip: true
            echoMode: appState.showPwd && !dialog.holdsStoredPassPhrase ? TextInput.Normal : TextInput.Password
            passwordCharacter: "*"
            passwordMaskDelay: 2000
            // A key clears the stored pass phrase before it is typed into the
            // empty field; any other edit (a paste) clears it too.
            Keys.onPressed: dialog.forgetStoredPassPhrase()
            onTextEdited: {
                dialog.forgetStoredPassPhrase()
                dialog.passPhraseTyped = true
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: "white"
        }

        Item {
            width: 1
            height: 20 * scaleFactor
        }

        Item {
            width: parent.width
            height: 30 * scaleFactor
            Row {
                spacing: 10 * scaleFactor
                height: parent.height
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "SECURITY"
                    color: "white"
                    font.pixelSize: 16 * fontFactor
                }
                ImageButton {
                    objectName: "securityHelpButton"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30 * scaleFactor
                    height: 30 * scaleFactor
                    backgroundImage.source: "qrc:///Icons/Icon_Help.png"
                    onClicked: helpPrompt.open()
                }
            }
            CheckedItem {
                objectName: "showPasswordItem"
                anchors.right: parent.right
                width: Math.max(240 * scaleFactor, implicitWidth)
                height: parent.height
                txt: "Show Password"
                isChecked: appState.showPwd
                onItemClicked: appState.showPwd = !appState.showPwd
            }
        }

        Row {
            width: parent.width
            height: 40 * scaleFactor
            spacing: 20 * scaleFactor
            layoutDirection: Qt.RightToLeft

            CheckedItem {
                objectName: "noneItem"
                width: 130 * scaleFactor
                height: parent.height
                txt: "None"
                isChecked: appSettings.securityType === 0
                onItemClicked: dialog.chooseSecurity(0)
            }
            CheckedItem {
                objectName: "wepItem"
                width: 130 * scaleFactor
                height: parent.height
                txt: "WEP"
                isChecked: appSettings.securityType === 1
                onItemClicked: dialog.chooseSecurity(1)
            }
            CheckedItem {
                objectName: "wpa2Item"
                width: 240 * scaleFactor
                height: parent.height
                txt: "WPA2(Default)"
                isChecked: appSettings.securityType === 2
                onItemClicked: dialog.chooseSecurity(2)
            }
        }
    }

    DialogButton {
        objectName: "setButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 30 * scaleFactor
        width: 170 * scaleFactor
        height: 42 * scaleFactor
        enabled: dialog.nameGiven
        text: "Set"
        backgroundRect.color: enabled ? "#095571" : "#9b9b9b"
        backgroundRect.radius: 7 * scaleFactor
        onClicked: dialog.set()
    }

    HelpPromptPopup {
        id: helpPrompt
        objectName: "securityHelpPrompt"
        width: dialog.width / 1.4
        height: dialog.height / 2.5
        x: dialog.width / 6.8
        y: dialog.height / 3
        dim: false
        // Black on the black dialog: the frame shows where it ends.
        border.color: "#888888"
        border.width: 2 * scaleFactor
        helpMessage: "Wi-Fi Security \n\nPlease check your Wi-Fi router or ask your network administrator."
        okString: "OK"
        onOkBtnClicked: close()
    }

    ActionPromptPopup {
        id: problemPrompt
        objectName: "wapProblemPrompt"
        width: dialog.width / 1.4
        height: dialog.height / 2.5
        x: (dialog.width - width) / 2
        y: dialog.height / 3
        border.color: "#888888"
        border.width: 2 * scaleFactor
        actionString: "OK"
        onActionBtnClicked: close()
    }
}
