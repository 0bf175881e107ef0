import QtQuick 2.15
import QtQuick.Controls 2.15
import QvControls 1.0

// The connected mixer as a panel of sockets: the main mix outputs and the aux
// outputs along the top, the inputs below, each coloured by what is connected,
// and a details strip for the socket touched. "Check Connections" starts and
// stops LanBus discovery; the sockets are animated while it runs and each
// input device found is reported.
Item {
    id: view

    property int viewIndex: -1
    property int mode: -1
    // The view's timers; tests shorten them.
    property int iconInterval: 200
    property int highlightInterval: 250
    property int inputBlinkInterval: 12000
    property int messageInterval: 5000

    property alias discoveryButton: discoveryButton
    property alias discoveredMessage: discoveredText
    property alias inputGrid: inputGrid
    property alias mixOutputs: mixOutputs
    property alias auxOutputs: auxOutputs
    property alias inputs: inputRepeater
    property alias inputDetails: inputDetails
    property alias speakerDetails: speakerDetails
    property alias detailsTitle: detailsTitle

    readonly property bool discovering: lanbusDiscoveryThread.startDiscovery
    readonly property bool mixerReachable: !mixerModel.isDisconnected && !mixerModel.inOfflineMode
    readonly property bool animating: discovering && mixerReachable

    // Selection: at most one socket row has one.
    property int inputIndex: -1
    property int mixOutIndex: -1
    property int auxOutIndex: -1
    property int mixHighlight: -1
    property int auxHighlight: -1
    property bool inputsHighlighted: false
    property real iconRotation: 0
    readonly property bool iconTimerRunning: iconTimer.running

    function stopDiscovery(withEvent) {
        if (!lanbusDiscoveryThread.startDiscovery)
            return
        lanbusDiscoveryThread.startDiscovery = false
        if (withEvent)
            appAnalytics.sendEvent("LanBus", "LanBusDiscoveryStopped")
    }

    function stopAndUncheck() {
        stopDiscovery(false)
        discoveryButton.checked = false
    }

    // The popup, a start with the stored network, or a stop.
    function startOrStop(withEvent) {
        if (topMenubar.showLanbusPopup) {
            if (discovering)
                stopDiscovery(withEvent)
            else
                topMenubar.lanbusDiscoveryPopup.open()
            return
        }
        if (!discovering) {
            appState.wapSSID = appSettings.ssid
            appState.wapPwd = appSettings.password
            appState.wapSecurity = appSettings.securityType
            lanbusDiscoveryThread.startDiscovery = true
        } else {
            stopDiscovery(withEvent)
        }
    }

    function pressDiscovery() {
        discoveryButton.checked = !discoveryButton.checked
        if (appState.appMode === AppState.GoLiveMode) {
            qlnDiscoveryGoLivePopup.open()
            return
        }
        if (!onBoardingWizard.isStepShown("OB_LANBUS")) {
            onBoardingWizard.show("OB_LANBUS", true)
            onBoardingWizard.setBackVisible(false)
            onBoardingWizard.setNextVisible(false)
            return
        }
        if (!appState.inMixerMode && appSettings.showFirmwareWarning) {
            if (discovering)
                stopDiscovery(true)
            else
                topMenubar.spkFirmwareUpdateWarningPopup.open()
            return
        }
        if (appSettings.ssid.length === 0) {
            wapOverlay.open()
            wapDialog.visible = true
            topMenubar.runLanbusOnWap = true
            return
        }
        startOrStop(true)
    }

    function selectInput(index, channel) {
        inputIndex = index
        mixOutIndex = -1
        auxOutIndex = -1
        viewIndex = index
        inputDetails.mixerChannel = channel
        speakerDetails.speaker = null
    }

    function selectOutput(isAux, index, output) {
        inputIndex = -1
        mixOutIndex = isAux ? -1 : index
        auxOutIndex = isAux ? index : -1
        if (isAux)
            viewIndex = index
        inputDetails.mixerChannel = null
        speakerDetails.speaker = output
    }

    function showDiscovered(channelNumber, deviceID, userName, deviceType) {
        var text = deviceType + ", ID#" + deviceID.trim() + " on CH " + (channelNumber + 1)
        discoveredText.text = "DISCOVERED: " + (userName.length > 0 ? userName + ", " : "") + text
        discoveredRow.visible = true
        messageTimer.restart()
    }

    onAnimatingChanged: {
        if (animating) {
            inputBlinkTimer.restart()
        } else {
            iconRotation = 0
            mixHighlight = -1
            auxHighlight = -1
            inputsHighlighted = false
            inputBlinkTimer.stop()
        }
    }

    Timer {
        id: iconTimer
        objectName: "iconTimer"
        interval: view.iconInterval
        repeat: true
        running: view.animating
        onTriggered: view.iconRotation = (view.iconRotation + 90) % 360
    }

    // Outputs: one socket after the other, then two ticks with none.
    Timer {
        id: outputTimer
        objectName: "outputHighlightTimer"
        property int mixStep: -1
        property int auxStep: -1
        interval: view.highlightInterval
        repeat: true
        running: view.animating
        onRunningChanged: {
            mixStep = -1
            auxStep = -1
        }
        onTriggered: {
            mixStep = (mixStep + 1) % (mixOutputs.count + 2)
            auxStep = (auxStep + 1) % (auxOutputs.count + 2)
            view.mixHighlight = mixStep < mixOutputs.count ? mixStep : -1
            view.auxHighlight = auxStep < auxOutputs.count ? auxStep : -1
        }
    }

    Timer {
        id: inputBlinkTimer
        objectName: "inputBlinkTimer"
        interval: view.inputBlinkInterval
        onTriggered: view.inputsHighlighted = false
    }

    Timer {
        objectName: "inputHighlightTimer"
        interval: view.highlightInterval
        repeat: true
        running: inputBlinkTimer.running
        onTriggered: view.inputsHighlighted = !view.inputsHighlighted
        onRunningChanged: if (!running) view.inputsHighlighted = false
    }

    Timer {
        id: messageTimer
        objectName: "messageTimer"
        interval: view.messageInterval
        onTriggered: {
            discoveredText.text = ""
            discoveredRow.visible = false
        }
    }

    Connections {
        target: mixerModel
        function onLanBusInputFound(channelNumber, deviceID, userName, deviceType) {
            view.showDiscovered(channelNumber, deviceID, userName, deviceType)
        }
        function onIsDisconnectedChanged(isDisconnected) {
            if (isDisconnected)
                view.stopAndUncheck()
        }
        function onInOfflineModeChanged(inOfflineMode) {
            if (inOfflineMode)
                view.stopAndUncheck()
        }
        function onInDeviceViewChanged(inDeviceView) {
            if (!inDeviceView)
                view.stopAndUncheck()
        }
    }

    Connections {
        target: appState
        function onAppModeChanged() {
            if (appState.appMode !== AppState.GoLiveMode)
                return
            view.stopAndUncheck()
            appAnalytics.sendEvent("GoLiveMode", "GoLiveClicked")
            appAnalytics.sendScreenView(appState.inMixerMode ? "GoLiveMixerScreen" : "GoLiveSpeakerScreen")
        }
    }

    Connections {
        target: wapDialog
        function onWiFiSettingsDone() {
            if (!discoveryButton.checked)
                return
            discoveryButton.checked = false
            view.startOrStop(false)
        }
        function onWiFiSettingsCanceled() {
            view.stopAndUncheck()
        }
    }

    Connections {
        target: onBoardingWizard
        function onCurrentStepChanged(currentStep) {
            if (currentStep === "OB_DEVICE_VIEW" || currentStep === "OB_LANBUS") {
                appState.appMode = AppState.SetupMode
                mixerModel.inDeviceView = true
                var lanbusStep = currentStep === "OB_LANBUS"
                onboardingBase.hilitItem = lanbusStep ? discoveryButton : inputGrid
                onboardingBase.offsetY = lanbusStep ? 10 * scaleFactor : 0
            } else if (mixerModel.inDeviceView) {
                mixerModel.inDeviceView = false
            }
        }
        function onDoneButtonPressed(stepID) {
            if (stepID !== "OB_LANBUS" || !(mixerModel.isDisconnected || mixerModel.inOfflineMode))
                return
            if (appState.inMixerMode || speakersModel.fullSystemDevicesCount > 0)
                appState.appMode = AppState.GoLiveMode
        }
    }

    // The panel ------------------------------------------------------------------

    Rectangle {
        id: shadow
        x: panel.x
        y: panel.y + 10 * scaleFactor
        width: panel.width
        height: panel.height
        radius: panel.radius
        color: Qt.rgba(0, 0, 0, 0.2)
    }

    Rectangle {
        id: panel
        objectName: "deviceViewPanel"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 0
        width: Math.min(1250 * scaleFactor, view.width)
        height: 523 * scaleFactor
        radius: 15 * scaleFactor
        color: Qt.rgba(0, 0, 0, 0.2)

        SocketBox {
            id: mixBox
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.margins: 20 * scaleFactor
            title: "MIX OUTPUTS"
            Repeater {
                id: mixOutputs
                model: mixOutModel
                delegate: DeviceViewSocket {
                    output: model.mixOutChannel
                    caption: index === 0 ? "L" : "R"
                    source: output && output.speakerConnected ? "qrc:///Icons/Icon_XLROutput-Green.png"
                                                              : "qrc:///Icons/Icon_XLROutput-Normal.png"
                    selected: view.mixOutIndex === index
                    highlighted: view.mixHighlight === index
                    onClicked: view.selectOutput(false, index, output)
                }
            }
        }

        Rectangle {
            id: discoveryButton
            objectName: "checkConnectionsButton"
            property bool checked: false
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 40 * scaleFactor
            width: 250 * scaleFactor
            height: 66 * scaleFactor
            radius: 6 * scaleFactor
            visible: lobbySystemListModel.currentSystemTypeIndex !== 0
            enabled: view.mixerReachable
            color: enabled ? "#095571" : Qt.darker("#095571", 2)

            Row {
                anchors.centerIn: parent
                spacing: 12 * scaleFactor
                Image {
                    objectName: "discoveryIcon"
                    width: 32 * scaleFactor
                    height: width
                    anchors.verticalCenter: parent.verticalCenter
                    source: view.discovering ? "qrc:///Icons/Icon_Discovering.png" : "qrc:///Icons/Icon_Discover.png"
                    rotation: view.iconRotation
                    sourceSize.width: width
                    sourceSize.height: height
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Check Connections"
                    color: discoveryButton.enabled ? "white" : "#8A8A8A"
                    font.pixelSize: 20 * scaleFactor
                    font.family: "Helvetica"
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: view.pressDiscovery()
            }
        }

        SocketBox {
            id: auxBox
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 20 * scaleFactor
            title: "AUX OUTPUTS"
            Repeater {
                id: auxOutputs
                model: masterAux
                delegate: DeviceViewSocket {
                    output: model.auxChannel
                    caption: String(index + 1)
                    source: output && output.speakerConnected ? "qrc:///Icons/Icon_XLROutput-Green.png"
                                                              : "qrc:///Icons/Icon_XLROutput-Normal.png"
                    selected: view.auxOutIndex === index
                    highlighted: view.auxHighlight === index
                    onClicked: view.selectOutput(true, index, output)
                }
            }
        }

        Rectangle {
            id: band
            anchors.left: parent.left
            anchors.right: parent.right
            y: mixBox.y + mixBox.height + 16 * scaleFactor
            height: 60 * scaleFactor
            color: "#0F3250"

            Row {
                id: discoveredRow
                objectName: "discoveredRow"
                anchors.centerIn: parent
                spacing: 10 * scaleFactor
                visible: false
                Image {
                    width: 32 * scaleFactor
                    height: width
                    anchors.verticalCenter: parent.verticalCenter
                    source: "qrc:///Icons/Icon_Discovered.png"
                    sourceSize.width: width
                    sourceSize.height: height
                }
                Text {
                    id: discoveredText
                    objectName: "discoveredText"
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    color: "white"
                    font.pixelSize: 18 * scaleFactor
                    font.family: "Helvetica"
                }
            }
        }

        Text {
            id: inputsTitle
            anchors.left: parent.left
            anchors.leftMargin: 20 * scaleFactor
            anchors.top: band.bottom
            anchors.topMargin: 12 * scaleFactor
            text: "INPUTS"
            color: "white"
            font.pixelSize: 16 * scaleFactor
            font.family: "Helvetica"
        }

        Grid {
            id: inputGrid
            objectName: "inputGrid"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: inputsTitle.bottom
            anchors.topMargin: 8 * scaleFactor
            columns: Math.max(1, Math.ceil(inputRepeater.count / 2))
            columnSpacing: Math.max(4 * scaleFactor, (panel.width - 40 * scaleFactor - columns * 90 * scaleFactor)
                                    / Math.max(1, columns - 1))
            rowSpacing: 6 * scaleFactor
            Repeater {
                id: inputRepeater
                model: deviceViewModel
                delegate: DeviceViewSocket {
                    readonly property var channel: model.mixerChannel
                    readonly property bool shown: channel !== null && channel.channelView >= 1
                    caption: shown ? channel.typeName : "EMPTY"
                    number: String(index + 1)
                    source: !shown ? "qrc:///Icons/Icon_ComboJackInput-Normal.png"
                                   : channel.lanBusDevice ? "qrc:///Icons/Icon_ComboJackInput-Green.png"
                                                          : "qrc:///Icons/Icon_ComboJackInput-Yellow.png"
                    selected: view.inputIndex === index
                    highlighted: view.inputsHighlighted
                    onClicked: view.selectInput(index, channel)
                }
            }
        }
    }

    // The details strip -------------------------------------------------------------

    Item {
        id: details
        objectName: "deviceViewDetails"
        readonly property bool speakerShown: speakerDetails.speaker !== null && speakerDetails.speaker.speakerConnected
        readonly property bool inputShown: inputDetails.mixerChannel !== null
                                           && inputDetails.mixerChannel.channelView >= 1
        anchors.top: panel.bottom
        anchors.topMargin: 20 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        width: panel.width
        height: Math.max(0, Math.min(190 * scaleFactor, view.height - panel.height - 20 * scaleFactor))

        Rectangle {
            objectName: "detailsBackground"
            anchors.fill: parent
            radius: 10 * scaleFactor
            color: Qt.rgba(0, 0, 0, 0.2)
            visible: details.speakerShown || details.inputShown
        }

        Text {
            id: detailsTitle
            objectName: "detailsTitle"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.margins: 14 * scaleFactor
            color: "white"
            font.pixelSize: 18 * scaleFactor
            font.family: "Helvetica"
            text: view.inputIndex >= 0 ? "Channel " + (view.inputIndex + 1)
                  : view.auxOutIndex >= 0 ? "Aux " + (view.auxOutIndex + 1)
                  : view.mixOutIndex >= 0 ? "Mix " + (view.mixOutIndex === 0 ? "L" : "R") : ""
            textFormat: Text.PlainText
        }

        DeviceViewInputDetails {
            id: inputDetails
            anchors.fill: parent
            anchors.topMargin: 40 * scaleFactor
            visible: details.inputShown
        }

        DeviceViewSpeakerDetails {
            id: speakerDetails
            anchors.fill: parent
            anchors.topMargin: 40 * scaleFactor
            visible: details.speakerShown
        }
    }

    component SocketBox: Rectangle {
        property alias title: boxTitle.text
        default property alias sockets: socketRow.data
        width: socketRow.width + 40 * scaleFactor
        height: socketRow.height + boxTitle.height + 36 * scaleFactor
        radius: 10 * scaleFactor
        color: Qt.rgba(1, 1, 1, 0.05)
        border.color: Qt.rgba(1, 1, 1, 0.2)
        Text {
            id: boxTitle
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 8 * scaleFactor
            color: "white"
            font.pixelSize: 16 * scaleFactor
            font.family: "Helvetica"
        }
        Row {
            id: socketRow
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: boxTitle.bottom
            anchors.topMargin: 14 * scaleFactor
            spacing: 14 * scaleFactor
        }
    }
}
