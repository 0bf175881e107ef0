import QtQuick 2.15
import QtQuick.Controls 2.15
import QvControls 1.0
import "../CustomControls"
import "../Popups"

// The bar across the top of the main window: the menu button, the mode
// switch with its popup, the notice of a discovered LanBus input, the
// connection state, the Go Live switch and the "Resume Tips" button. Its
// texts are sized in pixels, as its lengths are: a point size grows with the
// screen's resolution and would overflow the bar.
Item {
    id: bar

    property bool showDiscoveryIndicator: modePopup.showBusyIndicator
    property bool showLanbusPopup: true
    property bool runLanbusOnWap: false
    property alias lanbusDiscoveryPopup: lanbusPopup
    property alias spkFirmwareUpdateWarningPopup: firmwareWarning
    property alias modePopup: modePopup
    property alias devicesDiscoveredPopup: devicesDiscoveredPopup
    property alias newDevicesPopup: newDevicesPopup
    // Intervals of the bar's timers; tests shorten them.
    property int noticeInterval: 5000
    property int newDevicesDelay: 10
    property int newDevicesCloseInterval: 3000
    property int resumeShowDelay: 500
    property int resumeHideInterval: 30000
    readonly property bool mixerOffline: mixerModel.isDisconnected || mixerModel.inOfflineMode
    readonly property bool showsOffline: appState.inMixerMode ? mixerOffline : foundSpeakers.count <= 0
    property bool newDevicesPending: false

    signal switchToMixerFromSpeakerOnly

    height: 66 * scaleFactor

    function setupMode() {
        appState.appMode = AppState.SetupMode
    }

    // Opens the new-devices popup unless a dialog is in the way; then it waits
    // until the dialog goes.
    function showOrHideDevicesFoundPopup() {
        if (newDevicesPending) {
            newDevicesPending = false
            newDevicesTimer.restart()
        }
    }

    function dialogInTheWay() {
        return mixerOnBoardingOverlay.visible || onBoardingSpeakerOverlay.visible || mySytemOverlay.visible
            || lobbyOverlay.visible || onboardingBase.visible || kwd300FirmwareInstructionOverlay.visible
            || (wapDialog !== null && wapDialog.visible) || (wapDialog3 !== null && wapDialog3.visible)
            || applicationUpdaterPrompt.visible || sendReceivePrompt.visible
            // The connection popup and the short list under the discovery
            // icon list the devices the notice would announce.
            || devicesDiscoveredListPopup.visible || devicesDiscoveredPopup.visible
    }

    Rectangle {
        id: menuButton
        objectName: "menuButton"
        anchors.left: parent.left
        width: height
        height: parent.height
        radius: 10
        color: "#0C2C40"
        ImageButton {
            anchors.fill: parent
            backgroundImage.source: "qrc:///Icons/MenuIcon.png"
            onClicked: hmDrawer.visible ? hmDrawer.close() : hmDrawer.open()
        }
    }

    Rectangle {
        id: toolBar
        anchors.left: menuButton.right
        anchors.leftMargin: 5 * scaleFactor
        anchors.right: parent.right
        height: parent.height
        radius: 10
        color: "#0C2C40"

        Rectangle {
            id: modeSwitch
            objectName: "modeSwitch"
            anchors.left: parent.left
            anchors.leftMargin: 5 * scaleFactor
            anchors.verticalCenter: parent.verticalCenter
            width: 300 * scaleFactor
            height: 60 * scaleFactor
            radius: 10
            color: modePopup.visible ? "#031324" : "#082037"

            Image {
                id: modeIcon
                anchors.left: parent.left
                anchors.leftMargin: 8 * scaleFactor
                anchors.verticalCenter: parent.verticalCenter
                width: 42 * scaleFactor
                height: 42 * scaleFactor
                source: appState.inMixerMode ? "qrc:///Icons/Icon_Mixer-Active.png" : "qrc:///Icons/Icon_FOH-Active.png"
            }
            Column {
                anchors.left: modeIcon.right
                anchors.leftMargin: 8 * scaleFactor
                anchors.right: arrow.left
                anchors.rightMargin: 8 * scaleFactor
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: modePopup.popUpText
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 20 * fontFactor
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "loadedSystemName"
                    width: parent.width
                    text: modePopup.systemName.length > 0 ? modePopup.systemName : "No System Loaded"
                    textFormat: Text.PlainText
                    color: "#2D85A7"
                    font.pixelSize: 18 * fontFactor
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                }
            }
            Image {
                id: arrow
                anchors.right: parent.right
                anchors.rightMargin: 8 * scaleFactor
                anchors.verticalCenter: parent.verticalCenter
                width: 20 * scaleFactor
                height: 20 * scaleFactor
                source: modePopup.visible ? "qrc:///Icons/UpArrow.png" : "qrc:///Icons/DownArrow.png"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: modePopup.visible ? modePopup.close() : modePopup.open()
            }
        }

        Row {
            id: noticeRow
            objectName: "discoveredNotice"
            anchors.left: modeSwitch.right
            anchors.leftMargin: 20 * scaleFactor
            anchors.right: rightRow.left
            anchors.rightMargin: 20 * scaleFactor
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8 * scaleFactor
            visible: false
            property alias text: noticeText.text
            Image {
                height: 40 * scaleFactor
                width: height
                source: "qrc:///Icons/Icon_Discovered.png"
            }
            Text {
                id: noticeText
                textFormat: Text.PlainText
                width: noticeRow.width - 48 * scaleFactor
                anchors.verticalCenter: parent.verticalCenter
                color: "white"
                font.pixelSize: 20 * scaleFactor
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 8
            }
        }

        Row {
            id: rightRow
            anchors.right: parent.right
            anchors.rightMargin: 10 * scaleFactor
            anchors.verticalCenter: parent.verticalCenter
            height: 46 * scaleFactor
            spacing: 10 * scaleFactor

            Rectangle {
                objectName: "goOfflineButton"
                visible: appState.inMixerMode && !mixerModel.isDisconnected && !mixerModel.inOfflineMode
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(2 * rightRow.height, offlineMetrics.width + 20 * scaleFactor)
                height: 0.8 * rightRow.height
                radius: 5
                color: "transparent"
                border.color: "darkorange"
                TextMetrics {
                    id: offlineMetrics
                    font.pixelSize: 20 * fontFactor
                    text: "Go Offline"
                }
                Text {
                    anchors.centerIn: parent
                    text: offlineMetrics.text
                    color: "darkorange"
                    font.pixelSize: (offlineArea.pressed ? 18 : 20) * fontFactor
                }
                MouseArea {
                    id: offlineArea
                    anchors.fill: parent
                    onClicked: {
                        disconnectingFromMixer.open()
                        mixerModel.connectToDevice("", mixerModel.wmModelString)
                    }
                }
            }

            Text {
                objectName: "offlineLabel"
                visible: bar.showsOffline
                anchors.verticalCenter: parent.verticalCenter
                text: "   Offline"
                color: "darkorange"
                font.pixelSize: 20 * fontFactor
            }

            ImageButton {
                id: discoImage
                objectName: "discoImage"
                width: rightRow.height
                height: rightRow.height
                backgroundImage.source: bar.showsOffline ? "qrc:///Icons/Ico_OnlineInActive.png"
                                                         : "qrc:///Icons/Ico_OnlineActive.png"
                onClicked: {
                    if (!onBoardingWizard.isStepShown("OB_DEVICE_DISCOVERY")) {
                        onBoardingWizard.show("OB_DEVICE_DISCOVERY")
                        return
                    }
                    devicesDiscoveredListPopup.open()
                }
            }

            Toggle {
                id: goLive
                objectName: "goLiveToggleButton"
                anchors.verticalCenter: parent.verticalCenter
                textChecked: "Setup"
                textUnChecked: "Go Live"
                checked: appState.appMode === AppState.SetupMode
                enabled: appState.inMixerMode || speakersModel.droppedDevicesCount >= 1
                onClicked: appState.appMode = checked ? AppState.GoLiveMode : AppState.SetupMode
            }
        }
    }

    Rectangle {
        id: resumeButton
        objectName: "resumeTipsButton"
        anchors.centerIn: parent
        width: 150 * scaleFactor
        height: 45 * scaleFactor
        visible: false
        color: "transparent"
        border.width: 1
        border.color: "#50E3C2"
        radius: 5
        Text {
            anchors.centerIn: parent
            text: "Resume Tips"
            color: "#50E3C2"
            font.pixelSize: 16 * fontFactor
        }
        MouseArea {
            anchors.fill: parent
            onClicked: {
                onBoardingWizard.resumeVisible = false
                onBoardingWizard.resume()
            }
        }
        onVisibleChanged: {
            if (visible)
                resumeHideTimer.restart()
        }
    }

    Rectangle {
        objectName: "validationTint"
        anchors.fill: parent
        visible: isDesktop
        color: applicationUpdater.validationMode ? "#FF7074" : "transparent"
        opacity: 0.5
    }

    Timer {
        id: noticeTimer
        objectName: "noticeTimer"
        interval: bar.noticeInterval
        onTriggered: {
            noticeRow.text = ""
            noticeRow.visible = false
        }
    }

    Timer {
        id: resumeShowTimer
        objectName: "resumeShowTimer"
        interval: bar.resumeShowDelay
        onTriggered: resumeButton.visible = onBoardingWizard.resumeVisible
    }

    Timer {
        id: resumeHideTimer
        objectName: "resumeHideTimer"
        interval: bar.resumeHideInterval
        onTriggered: resumeButton.visible = false
    }

    Timer {
        id: newDevicesTimer
        objectName: "newDevicesTimer"
        interval: bar.newDevicesDelay
        onTriggered: {
            if (!bar.dialogInTheWay()) {
                bar.newDevicesPending = false
                newDevicesPopup.open()
                if (!bar.mixerOffline)
                    newDevicesCloseTimer.restart()
            } else {
                newDevicesPopup.close()
                bar.newDevicesPending = true
            }
        }
    }

    Timer {
        id: newDevicesCloseTimer
        interval: bar.newDevicesCloseInterval
        onTriggered: newDevicesPopup.close()
    }

    LandingPageModePopup {
        id: modePopup
        onSwitchToMixerFromSpeakerOnly: bar.switchToMixerFromSpeakerOnly()
        onVisibleChanged: {
            if (visible) {
                var at = modeSwitch.mapToItem(bar, 0, modeSwitch.height)
                x = at.x
                y = at.y
            }
        }
    }

    // Under the discovery icon, right-aligned with it.
    function placeUnderDiscoveryIcon(popup) {
        var at = discoImage.mapToItem(bar, discoImage.width, discoImage.height)
        popup.x = Math.round(at.x - popup.width)
        popup.y = Math.round(at.y + 4 * scaleFactor)
    }

    NewDevicesFoundPopup {
        id: newDevicesPopup
        objectName: "newDevicesFoundPopup"
        onAboutToShow: bar.placeUnderDiscoveryIcon(newDevicesPopup)
    }

    // At the new-devices notice's place, not over the menu button.
    DevicesDiscoveredPopup {
        id: devicesDiscoveredPopup
        // It lists what the notice at its place announces.
        onAboutToShow: {
            bar.placeUnderDiscoveryIcon(devicesDiscoveredPopup)
            newDevicesPopup.close()
        }
    }

    LANBUSDiscoveryPopup {
        id: lanbusPopup
        width: 1050 * scaleFactor
        height: 850 * scaleFactor
        x: (rootWindow.width - width) / 2 - 70 * scaleFactor
        y: (rootWindow.height - height) / 2
        chkBtn.isChecked: !bar.showLanbusPopup
        onOkBtnClicked: {
            close()
            appState.wapSSID = appSettings.ssid
            appState.wapPwd = appSettings.password
            appState.wapSecurity = appSettings.securityType
            lanbusDiscoveryThread.startDiscovery = true
            appAnalytics.sendEvent("LanBus", "LanBusDiscoveryStarted")
        }
        onCancelBtnClicked: {
            close()
            bar.showLanbusPopup = true
            appAnalytics.sendEvent("LanBus", "LanBusDiscoveryCancelled")
        }
    }

    SpkFirmwareUpdateWarningPopup {
        id: firmwareWarning
        width: 900 * scaleFactor
        height: 250 * scaleFactor
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
        chkBtn.isChecked: !appSettings.showFirmwareWarning
        onOkBtnClicked: {
            close()
            if (mixerModel.isDisconnected)
                return
            if (bar.showLanbusPopup) {
                if (appSettings.ssid.length === 0) {
                    wapOverlay.open()
                    wapDialog.visible = true
                    bar.runLanbusOnWap = true
                } else {
                    lanbusPopup.open()
                }
            } else if (!lanbusDiscoveryThread.startDiscovery) {
                lanbusDiscoveryThread.startDiscovery = true
            }
        }
    }

    Connections {
        target: lanbusPopup.chkBtn
        function onCheckClicked() {
            bar.showLanbusPopup = !bar.showLanbusPopup
        }
    }

    Connections {
        target: firmwareWarning.chkBtn
        function onCheckClicked() {
            appSettings.showFirmwareWarning = !appSettings.showFirmwareWarning
        }
    }

    Connections {
        target: onBoardingWizard
        function onCurrentStepChanged(currentStep) {
            var goLiveSteps = ["OB_MINI_CHANNEL_BUTTON", "OB_MINI_CHANNEL", "OB_FULL_SYSTEM", "OB_MASTER_STRIP",
                               "OB_MASTER_STRIP_EQ", "OB_SPEAKER_MAIN_GROUP", "OB_SPEAKER_IN_SYSTEM",
                               "OB_SPEAKER_IN_MONITOR", "OB_SETUP_GOLIVE", "OB_SPEAKER_GOLIVE"]
            appState.appMode = goLiveSteps.indexOf(currentStep) >= 0 ? AppState.GoLiveMode : AppState.SetupMode
        }
        function onDoneButtonPressed(stepID) {
            if (stepID === "OB_DEVICE_DISCOVERY")
                devicesDiscoveredListPopup.open()
        }
        function onResumeVisibleChanged() {
            if (onBoardingWizard.resumeVisible) {
                resumeShowTimer.restart()
            } else {
                onBoardingWizard.setShown(onBoardingWizard.stepID, true)
                resumeButton.visible = false
            }
        }
    }

    Connections {
        target: appState
        function onAppModeChanged() {
            if (appState.appMode !== AppState.GoLiveMode)
                return
            if (appState.inMixerMode) {
                if (!onBoardingWizard.isStepShown("OB_SETUP_GOLIVE"))
                    onBoardingWizard.show("OB_SETUP_GOLIVE", true)
            } else if (!onBoardingWizard.isStepShown("OB_SPEAKER_GOLIVE")) {
                onBoardingWizard.show("OB_SPEAKER_GOLIVE")
            }
        }
        function onInMixerModeChanged(mixerMode) {
            if (mixerMode && bar.mixerOffline) {
                bar.setupMode()
            } else if (!mixerMode) {
                if (appSettings.showFirmwareWarning && lanbusDiscoveryThread.startDiscovery) {
                    lanbusDiscoveryThread.startDiscovery = false
                    firmwareWarning.open()
                }
                if (!(speakersModel.droppedDevicesCount >= 1))
                    bar.setupMode()
            }
            onBoardingWizard.resumeVisible = false
            resumeShowTimer.stop()
            resumeHideTimer.stop()
            resumeButton.visible = false
        }
    }

    Connections {
        target: mixerModel
        function onIsDisconnectedChanged(isDisconnected) {
            if (!isDisconnected)
                return
            if (appState.inMixerMode) {
                bar.setupMode()
                firmwareWarning.close()
                lanbusPopup.close()
                onBoardingWizard.resumeVisible = false
            }
            if (lanbusDiscoveryThread.startDiscovery)
                lanbusDiscoveryThread.startDiscovery = false
        }
        function onLanBusInputFound(channelNumber, deviceID, userName, deviceType) {
            if (mixerModel.inDeviceView)
                return
            var text = deviceType + ", ID#" + deviceID.trim() + " on CH " + (channelNumber + 1)
            noticeRow.text = "DISCOVERED: " + (userName.length > 0 ? userName + ", " : "") + text
            noticeRow.visible = true
            noticeTimer.restart()
        }
    }

    Connections {
        target: discoveredDeviceListModel
        function onRowsInserted() {
            if (!newDevicesPopup.visible && !devicesDiscoveredPopup.visible)
                newDevicesTimer.restart()
        }
    }
}
