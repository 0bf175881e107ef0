import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import QvControls 1.0
import ApplicationUpdater 1.0
import LobbyDeviceListModel 1.0
import LobbySystemListModel 1.0
import "Components"
import "CustomControls"
import "Popups"
import "panels"

// The main window: the background, the top bar, the work area with the mixer
// or the loudspeaker screens, the master panel, the device and compact
// views, the overlays and prompts the scene shares, and the side menu.
ApplicationWindow {
    id: rootWindow

    // A desktop platform closes the splash and checks for updates once the
    // window shows.
    readonly property bool isDesktop: Qt.platform.os === "linux" || Qt.platform.os === "osx"
                                      || Qt.platform.os === "windows"
    // Maximised, with a sensible minimum size, where the desktop keeps its
    // dock and task bar; full screen elsewhere.
    readonly property bool maximisedPlatform: Qt.platform.os === "osx" || Qt.platform.os === "windows"
    property real scaleFactor: screenInfo.scaleFactor
    property real fontFactor: screenInfo.fontFactor
    readonly property real fs10: fontFactor * 10
    readonly property real fs12: fontFactor * 12
    readonly property int zcombobox: 5
    readonly property real defBtnWidth: 84 * scaleFactor
    readonly property real defBtnHeight: 31.5 * scaleFactor
    readonly property int zforemost: 10
    property bool showBusyIndicator: false
    property string loadedSystemType: lobbySystemListModel.currentSystemType
    property var dragMouseArea: null
    readonly property bool workOffline: appState.inMixerMode ? mixerModel.editMixer : speakersModel.editSpeakers
    readonly property bool lookLocate: appState.appMode !== AppState.GoLiveMode && !appState.inMixerMode
    readonly property real delBtnSize: loaderItem.width * 0.03
    readonly property color hoverColor: "#804DC9FF"
    readonly property bool showingFound: appState.devPanelState === AppState.Found
    readonly property bool haveFoundSpeakers: foundSpeakers.count > 0
    readonly property int zmuting: 3
    readonly property int zselection: 8
    // How long the receiving overlay stays; tests shorten it.
    property int receivingInterval: 5000
    readonly property string speakersOnlySystem: "VKT KWD300 SPEAKERS ONLY"
    readonly property string updateBrand: "Corvane"
    readonly property string updateFamily: "Quillon"
    readonly property string updateProduct: "Quillon"
    readonly property string updatePlatform: "0x1"

    x: 0
    y: 0
    width: 1366
    height: 768
    title: qsTr("Quillon")
    color: "#071c35"

    onHaveFoundSpeakersChanged: appState.devPanelState = haveFoundSpeakers ? AppState.Found : AppState.Products

    Component.onCompleted: {
        // Offscreen and some window managers never report the activation.
        lobbySystemListModel.onApplicationStateChanged(Qt.ApplicationActive)
        if (maximisedPlatform) {
            minimumWidth = 1024
            minimumHeight = 768
        } else {
            // The screen's whole size first: without a window manager nothing
            // acts on the full-screen request, and the window would keep its
            // design size in a corner of a larger screen.
            width = Screen.width
            height = Screen.height
        }
        visibility = maximisedPlatform ? Window.Maximized : Window.FullScreen
    }

    onVisibilityChanged: {
        if (visibility === Window.Hidden)
            return
        if (isDesktop && !firstShowDone) {
            firstShowDone = true
            splash.close()
            applicationUpdater.checkForUpdate(updateBrand, updateFamily, updateProduct, updatePlatform)
        }
        if (appSettings.showSystemOnBoarding)
            kwd300FirmwareInstructionOverlay.open()
        else
            openLobbyWhenFewSystems()
    }
    property bool firstShowDone: false

    function openLobbyWhenFewSystems() {
        if (lobbySystemListModel.rowCount() <= 1) {
            lobbySystemListModel.createNewSystem(lobbySystemListModel.lobbySystemDefaultName)
            lobbyOverlay.open()
        }
    }

    // The mixer onboarding tells the user to join the mixer's Wi-Fi; the
    // first mixer tip waits for its OK, so one prompt shows at a time.
    function offerMixerOnBoarding() {
        promptQueue.ask(mixerOnBoardingOverlay)
    }

    // Without a mixer to work with (none connected, or only the offline
    // simulation) the first tip is the one that shows how to find it.
    function endMixerOnBoarding() {
        appSettings.showMixerOnBoarding = false
        onBoardingWizard.show(mixerModel.isDisconnected || mixerModel.inOfflineMode ? "OB_DEVICE_DISCOVERY"
                                                                                     : "OB_ADD_INSTRUMENT")
    }

    function openSpeakerOnBoarding() {
        onBoardingSpeakerOverlay.open()
        speakerOnBoardingDiag1.visible = true
    }

    function openWapDialog() {
        wapOverlay.open()
        wapDialog.visible = true
    }

    function channelRemoveTitle() {
        if (channelRemovePopup.removeSelectedChannels)
            return "Do you want to remove the selected Channel(s)?"
        return "Do you want to remove the '" + channelRemovePopup.channelTypeName + "' Instrument from Channel "
            + (channelRemovePopup.channelIndex + 1) + "?"
    }

    Shortcut {
        sequences: ["Ctrl+Alt+V,Ctrl+Alt+M"]
        onActivated: {
            if (isDesktop) {
                console.info("Validationmode toggled")
                applicationUpdater.validationMode = !applicationUpdater.validationMode
                applicationUpdater.checkForUpdate(updateBrand, updateFamily, updateProduct, updatePlatform)
            } else {
                applicationUpdater.validationMode = false
            }
        }
    }

    Item {
        id: qResolution
        readonly property real referenceWidth: 1024
        readonly property real referenceHeight: 768
        readonly property real heightRatio: Math.min(rootWindow.width, rootWindow.height) / referenceHeight
        readonly property real widthRatio: Math.max(rootWindow.width, rootWindow.height) / referenceWidth
        readonly property real visibleRatio: Math.min(heightRatio, widthRatio)
        readonly property real pixelDensityRatio: Screen.pixelDensity / Screen.devicePixelRatio
        readonly property real pointsToMmRatio: 25.4 / 72
        readonly property real pointToPixelRatio: pixelDensityRatio * pointsToMmRatio
    }

    Image {
        anchors.fill: parent
        source: "qrc:///Icons/Background.png"
        z: -1
    }

    TopMenuBar {
        id: topMenubar
        objectName: "topMenubar"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        onSwitchToMixerFromSpeakerOnly: mySystem.editLoadedSpeakerOnlySystem()
    }

    StackLayout {
        id: loaderItem
        anchors.top: topMenubar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: appState.inMixerMode ? masterPanel.left : parent.right
        currentIndex: appState.inMixerMode ? 0 : 1

        // Each mode's page is made when it is first shown and then kept.
        ShownPageLoader {
            sourceComponent: Component {
                ContentArea {}
            }
        }
        ShownPageLoader {
            id: mainPanelLoader
            sourceComponent: Component {
                MainPanelController {
                    objectName: "MainPanel"
                }
            }
        }
    }
    // The loudspeaker page, there once it has been shown.
    readonly property Item mainPanel: mainPanelLoader.item

    MasterPanel {
        id: masterPanel
        objectName: "masterPanel"
        anchors.top: topMenubar.bottom
        anchors.bottom: parent.bottom
        z: deviceView.z + 100
        state: appState.inMixerMode ? "mixer" : "speaker"
        states: [
            State {
                name: "mixer"
                AnchorChanges { target: masterPanel; anchors.right: rootWindow.contentItem.right; anchors.left: undefined }
            },
            State {
                name: "speaker"
                AnchorChanges { target: masterPanel; anchors.left: rootWindow.contentItem.left; anchors.right: undefined }
            }
        ]
    }

    DeviceView {
        id: deviceView
        objectName: "deviceView"
        anchors.top: topMenubar.bottom
        anchors.topMargin: 85
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.right: parent.right
        anchors.rightMargin: appState.inMixerMode ? 70 : 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        visible: mixerModel.inDeviceView
        onVisibleChanged: {
            if (!visible)
                return
            if (!onBoardingWizard.isStepShown("OB_DEVICE_VIEW"))
                onBoardingWizard.show("OB_DEVICE_VIEW", true)
            appAnalytics.sendScreenView("DeviceViewScreen")
        }
    }

    MiniModeView {
        id: miniModeView
        objectName: "miniModeView"
        anchors.top: topMenubar.bottom
        anchors.topMargin: 75
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        anchors.left: deviceViewButton.right
        anchors.leftMargin: 5
        anchors.right: masterPanel.left
        anchors.rightMargin: 10
        visible: mixerModel.miniModeView
        onVisibleChanged: {
            if (!visible)
                return
            if (!onBoardingWizard.isStepShown("OB_MINI_CHANNEL"))
                onBoardingWizard.show("OB_MINI_CHANNEL", true)
            appAnalytics.sendScreenView("GoLiveMiniMeterScreen")
        }
    }

    ImageButton {
        id: deviceViewButton
        objectName: "deviceViewButton"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        width: 52 * scaleFactor
        height: 52 * scaleFactor
        visible: lobbySystemListModel.currentSystemTypeIndex !== 0
        backgroundImage.source: mixerModel.inDeviceView || mixerModel.miniModeView ? "qrc:///Icons/Icon_MiniView.png"
                                                                                     : "qrc:///Icons/Icon_MaxView.png"
        onClicked: {
            if (appState.appMode === AppState.SetupMode) {
                mixerModel.miniModeView = false
                mixerModel.inDeviceView = !mixerModel.inDeviceView
            } else if (appState.appMode === AppState.GoLiveMode && appState.inMixerMode) {
                mixerModel.inDeviceView = false
                mixerModel.miniModeView = !mixerModel.miniModeView
            }
        }
    }

    MultiSelectActionBar {
        id: multiSelectActionBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 80 * scaleFactor
        z: masterPanel.z + 1
        visible: mixerModel.multiSelectMode
    }

    Item {
        id: dragItem
        property string imgSource
        property int instrumentType: -1
        property int instrument: -1
        property int channelIndex: -1
        function reset() {
            instrumentType = -1
            instrument = -1
            channelIndex = -1
        }
        width: 50
        height: 50
        z: 10000
        visible: Drag.active
        Drag.active: rootWindow.dragMouseArea ? rootWindow.dragMouseArea.drag.active : false
        // Internal: the strips' drop areas see it move and take its drop.
        Drag.dragType: Drag.Internal
        Image {
            anchors.fill: parent
            source: dragItem.imgSource
            fillMode: Image.PreserveAspectFit
        }
    }

    ApplicationUpdaterPrompt {
        id: applicationUpdaterPrompt
        objectName: "applicationUpdaterPrompt"
        width: 830 * scaleFactor
        height: 210 * scaleFactor
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
        cancelText: "Cancel"
        okButtonEnabled: applicationUpdater.isIdle
        cancelButtonEnabled: applicationUpdater.isIdle
        cancelButtonVisible: applicationUpdater.isIdle
        progressBarValue: applicationUpdater.progress
        onOkButtonClicked: {
            if (applicationUpdater.updateState === ApplicationUpdater.DownloadUpdate)
                applicationUpdater.downLoadUpdate()
            else if (applicationUpdater.updateState === ApplicationUpdater.InstallUpdate)
                applicationUpdater.installUpdate()
        }
        onCancelButtonClicked: {
            close()
            applicationUpdater.reset()
        }
        onVisibleChanged: topMenubar.showOrHideDevicesFoundPopup()
    }

    Connections {
        target: applicationUpdater
        function onLatestVersionChanged() {
            console.info("New version: " + applicationUpdater.latestVersion)
            if (applicationUpdater.offerOnce(applicationUpdater.latestVersion))
                promptQueue.ask(applicationUpdaterPrompt)
        }
        function onShowCachedInfo() {
            if (applicationUpdater.offerOnce(applicationUpdater.latestVersion))
                promptQueue.ask(applicationUpdaterPrompt)
        }
        // Only starting the installer fails in this state; the prompt says so.
        function onError(errorString) {
            if (applicationUpdater.updateState === ApplicationUpdater.InstallUpdate) {
                applicationUpdaterPrompt.titleString = errorString
                promptQueue.ask(applicationUpdaterPrompt)
            }
        }
        function onUpdateStateChanged(state) {
            if (state === ApplicationUpdater.DownloadUpdate) {
                applicationUpdaterPrompt.titleString = "A new version of Quillon (" + applicationUpdater.latestVersion
                    + ") is available. Would you like to download it now?"
                applicationUpdaterPrompt.okText = "Download"
            } else if (state === ApplicationUpdater.InstallUpdate) {
                applicationUpdaterPrompt.titleString = "Download complete. Click 'Install' to exit and update the application."
                applicationUpdaterPrompt.okText = "Install"
            }
        }
    }

    DragDropActionPopup {
        id: dragDropActionPopup
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
    }

    // The prompts that open on what a device or the program reports wait
    // for the one the user is answering.
    PromptQueue {
        id: promptQueue
        objectName: "promptQueue"
        overlay: rootWindow.overlay
    }

    SendReceivePrompt {
        id: sendReceivePrompt
        width: 660 * scaleFactor
        height: 400 * scaleFactor
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
        onReceiving: receivingOverlay.open()
        onVisibleChanged: topMenubar.showOrHideDevicesFoundPopup()
    }

    OnBoardingPopupBase {
        id: onboardingBase
        heldBack: mainPanel ? mainPanel.asking : false
        onVisibleChanged: topMenubar.showOrHideDevicesFoundPopup()
    }

    MultiSelectPopup {
        id: multiSelectPopup
    }

    ChannelReplacePopup {
        id: channelReplacePopup
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
    }

    ActionPromptPopup {
        id: channelRemovePopup
        objectName: "channelRemovePopup"
        property string channelTypeName
        property int channelIndex: -1
        property bool removeSelectedChannels: false
        width: 800 * scaleFactor
        height: 200 * scaleFactor
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
        titleString: rootWindow.channelRemoveTitle()
        actionString: "Yes"
        cancelString: "No"
        onActionBtnClicked: {
            if (removeSelectedChannels) {
                var first = mixerModel.channelAt ? mixerModel.channelAt(0) : null
                if (first && first.isSelected)
                    onBoardingWizard.resumeVisible = false
                mixerModel.deleteSelectedChannels()
                mixerModel.unSelectAllChannels()
                close()
            } else {
                if (channelIndex === 0)
                    onBoardingWizard.resumeVisible = false
                mixerModel.removeAt(channelIndex)
                close()
            }
            removeSelectedChannels = false
        }
        onCancelBTnClicked: {
            removeSelectedChannels = false
            mixerModel.unSelectAllChannels()
            close()
            multiSelectActionBar.selectAllChecked = false
        }
    }

    SettingsPopup {
        id: settingsPopup
        objectName: "settingsPopup"
        width: 550 * scaleFactor
        height: 250 * scaleFactor
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
    }

    ActionPromptPopup {
        id: qlnDiscoveryGoLivePopup
        objectName: "goLiveDiscoveryNotice"
        width: 800 * scaleFactor
        height: 200 * scaleFactor
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
        titleString: "Quillon Discovery is not available in Go Live mode. Go back to Setup mode to activate Discovery."
        actionString: "OK"
        onActionBtnClicked: close()
    }

    ActionPromptPopup {
        id: mixerOfflinePopup
        objectName: "mixerOfflinePopup"
        width: 600 * scaleFactor
        height: 200 * scaleFactor
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
        titleString: "Mixer is disconnected. Reconnect to Mixer."
        actionString: "OK"
        onActionBtnClicked: close()
    }

    ActionPromptPopup {
        id: noGroupPopup
        objectName: "noGroupPopup"
        width: 600 * scaleFactor
        height: 200 * scaleFactor
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
        actionString: "OK"
        onActionBtnClicked: close()
    }

    ActionPromptPopup {
        id: wrongMixerPopup
        objectName: "wrongMixerPopup"
        width: 600 * scaleFactor
        height: 200 * scaleFactor
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
        actionString: "OK"
        onActionBtnClicked: close()
    }

    // Files and recalls that were refused, said where no screen of their own is.
    ActionPromptPopup {
        id: noticePopup
        objectName: "noticePopup"
        width: 600 * scaleFactor
        height: 200 * scaleFactor
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
        actionString: "OK"
        onActionBtnClicked: close()

        function show(text) {
            titleString = text
            open()
        }
    }

    Connections {
        target: mixerModel
        function onPresetRefused(message) {
            noticePopup.show(message)
        }
        function onFxSlotsHeld(message) {
            noticePopup.show(message)
        }
    }

    Connections {
        target: speakersModeModel
        function onSystemFileProblem(message) {
            noticePopup.show(message)
        }
    }

    FileNotices {
        id: fileNotices
        objectName: "fileNotices"
        unit: scaleFactor
        width: 640 * scaleFactor
        x: (rootWindow.width - width) / 2
        y: rootWindow.height - height - 24 * scaleFactor
    }

    FirmwareVersionWarningPopup {
        id: firmwareWarningPopup
        width: 850 * scaleFactor
        height: 300 * scaleFactor
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
    }

    BusyOverlay {
        id: connectingOverlay
        objectName: "connectingOverlay"
        text: "Connecting..."
    }
    BusyOverlay {
        id: disconnectingFromMixer
        objectName: "disconnectingOverlay"
        text: "Disconnecting..."
    }
    BusyOverlay {
        id: sendingOverlay
        objectName: "sendingOverlay"
        text: "Sending..."
    }
    BusyOverlay {
        id: receivingOverlay
        objectName: "receivingOverlay"
        text: "Receiving..."
        onOpened: receivingTimer.restart()
        Timer {
            id: receivingTimer
            interval: rootWindow.receivingInterval
            onTriggered: receivingOverlay.close()
        }
    }
    BusyOverlay {
        id: loadingOverlay
        objectName: "loadingOverlay"
        text: "Loading..."
    }

    onShowBusyIndicatorChanged: {
        for (var overlay of [disconnectingFromMixer, sendingOverlay, receivingOverlay, loadingOverlay]) {
            if (showBusyIndicator)
                overlay.open()
            else
                overlay.close()
        }
    }

    Drawer {
        id: hmDrawer
        objectName: "hmDrawer"
        y: topMenubar.height
        width: 300 * scaleFactor
        height: rootWindow.height - topMenubar.height
        dim: false
        background: HamburgerMenu {
            id: hamburgerMenu
            objectName: "hamburgerMenu"
            onCloseRequested: hmDrawer.close()
            onMySystemsRequested: mySytemOverlay.open()
            onWifiSettingsRequested: {
                var mixerOnline = !mixerModel.isDisconnected && !mixerModel.inOfflineMode
                if (lobbySystemListModel.currentSystemTypeIndex === 0) {
                    speakerOnBoardingDiag1.state = "Page1"
                    rootWindow.openSpeakerOnBoarding()
                } else if (mixerOnline) {
                    rootWindow.openWapDialog()
                } else if (!appState.inMixerMode) {
                    speakerOnBoardingDiag1.state = "Page1"
                    rootWindow.openSpeakerOnBoarding()
                }
            }
            onWifiDiagnosticsRequested: wifiDiagOverlay.open()
            onFirmwareUpdateRequested: {
                spkFirmwareOverlay.open()
                firmwareDialog.visible = true
            }
            onTipsRequested: {
                onBoardingWizard.reset()
                if (lobbySystemListModel.currentSystemTypeIndex === 0 || !appState.inMixerMode)
                    onBoardingWizard.show("OB_DISCOVERED_SPEAKERS", true)
                else
                    onBoardingWizard.show("OB_ADD_INSTRUMENT")
            }
            onSettingsRequested: settingsPopup.open()
        }
    }

    DevicesDiscoveredListPopup {
        id: devicesDiscoveredListPopup
        onVisibleChanged: topMenubar.showOrHideDevicesFoundPopup()
        width: 900 * scaleFactor
        height: 600 * scaleFactor
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
        padding: 0
        modal: true
        focus: true
        closePolicy: Popup.NoAutoClose
    }

    OverlayPopup {
        id: mySytemOverlay
        objectName: "mySystemOverlay"
        onVisibleChanged: {
            topMenubar.showOrHideDevicesFoundPopup()
            // The mixer onboarding's OK offers that tip itself, after its dialog.
            if (!visible && mixerModel.isDisconnected && appState.inMixerMode && !mixerOnBoardingOverlay.visible)
                onBoardingWizard.show("OB_DEVICE_DISCOVERY")
        }
        MySystem {
            id: mySystem
            anchors.fill: parent
            onSystemLoaded: {
                rootWindow.loadedSystemType = systemType
                mixerModel.multiSelectMode = false
                console.info("system type is: " + systemType)
                if (systemType === rootWindow.speakersOnlySystem) {
                    appState.inMixerMode = false
                    masterPanel.showContent = false
                    masterPanel.expandAnimation = false
                    masterPanel.collapse()
                    if (appSettings.showSpeakerOnBoarding) {
                        mySytemOverlay.close()
                        rootWindow.openSpeakerOnBoarding()
                    }
                } else if (systemType.length > 0) {
                    if (appSettings.showMixerOnBoarding && !kwd300FirmwareInstructionOverlay.visible) {
                        rootWindow.offerMixerOnBoarding()
                        appSettings.showSystemOnBoarding = false
                    }
                    appState.inMixerMode = true
                    masterPanel.showContent = true
                    mySytemOverlay.close()
                }
            }
        }
    }

    Connections {
        target: lobbySystemListModel
        function onCurrentSystemIndexChanged() {
            mySytemOverlay.close()
        }
        function onPromptSendReceive() {
            promptQueue.ask(sendReceivePrompt)
        }
    }

    OverlayPopup {
        id: lobbyOverlay
        objectName: "lobbyOverlay"
        property alias index: lobbyPage.index
        onVisibleChanged: topMenubar.showOrHideDevicesFoundPopup()
        LobbyPage {
            id: lobbyPage
            anchors.fill: parent
            onSaveClicked: lobbyOverlay.close()
            onCancelClicked: lobbyOverlay.close()
            onCreateSystemClicked: {
                lobbyOverlay.close()
                if (systemType === rootWindow.speakersOnlySystem) {
                    if (appSettings.showSystemOnBoarding) {
                        mySytemOverlay.close()
                        rootWindow.openSpeakerOnBoarding()
                    }
                } else if (appSettings.showMixerOnBoarding) {
                    rootWindow.offerMixerOnBoarding()
                }
                appSettings.showSystemOnBoarding = false
            }
        }
    }

    OverlayPopup {
        id: mixerOnBoardingOverlay
        objectName: "mixerOnBoardingOverlay"
        onVisibleChanged: topMenubar.showOrHideDevicesFoundPopup()
        MixerOnBoardingDiag1 {
            id: mixerOnBoardingDiag1
            objectName: "mixerOnBoardingDiag1"
            anchors.fill: parent
            contentString: "Go to your device Wi-Fi Setup and choose a Wi-Fi network labelled \"Tessaly Wm_XX\" and connect. "
                   + "The default setting requires no password. Once you are connected, return to this application."
            // Without a configured video address the pointer to it is left out.
            contentString2: appSettings.helpVideoUrl.length > 0
                   ? "If you want to use an external Wi-Fi network or a stand-alone access point, look for Advanced "
                     + "Quillon setup here:\n" + appSettings.helpVideoUrl
                   : ""
            onOkBtnClicked: {
                mixerOnBoardingOverlay.close()
                rootWindow.endMixerOnBoarding()
            }
        }
    }

    OverlayPopup {
        id: onBoardingSpeakerOverlay
        objectName: "speakerOnBoardingOverlay"
        width: 900 * scaleFactor
        height: 600 * scaleFactor
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
        SpeakerOnBoardingDiag1 {
            id: speakerOnBoardingDiag1
            objectName: "speakerOnBoardingDiag1"
            anchors.fill: parent
            onVisibleChanged: topMenubar.showOrHideDevicesFoundPopup()
            onNextBtnClicked: {
                var page = ["Page1", "Page2", "Page3", "Page4"].indexOf(state)
                if (page < 3) {
                    state = "Page" + (page + 2)
                    return
                }
                onBoardingSpeakerOverlay.close()
                visible = false
                rootWindow.openWapDialog()
            }
            onPreviousBTnClicked: {
                var page = ["Page1", "Page2", "Page3", "Page4"].indexOf(state)
                if (page > 0)
                    state = "Page" + page
            }
            onSkipBtnClicked: {
                state = "Page1"
                onBoardingSpeakerOverlay.close()
                visible = false
                rootWindow.openWapDialog()
            }
        }
    }

    OverlayPopup {
        id: kwd300FirmwareInstructionOverlay
        objectName: "firmwareInstructionOverlay"
        width: 820 * scaleFactor
        height: 260 * scaleFactor
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
        onVisibleChanged: topMenubar.showOrHideDevicesFoundPopup()
        onClosed: {
            rootWindow.openLobbyWhenFewSystems()
            if (!(appSettings.showSpeakerOnBoarding && appSettings.showMixerOnBoarding))
                appSettings.showSystemOnBoarding = false
        }
        content: Component {
            KWDFirmwareInstruction {}
        }
    }

    OverlayPopup {
        id: wapOverlay
        objectName: "wapOverlay"
        width: 900 * scaleFactor
        height: (wapDialog && wapDialog.visible ? 600 : wapDialog3 && wapDialog3.visible ? 700 : 0) * scaleFactor
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
        content: Component {
            Item {
                readonly property alias dialog: wapDialog
                readonly property alias troubleshooting: wapDialog3

                WAPDialog {
                    id: wapDialog
                    objectName: "wapDialog"
                    anchors.fill: parent
                    visible: false
                    onVisibleChanged: topMenubar.showOrHideDevicesFoundPopup()
                }
                WAPDialog3 {
                    id: wapDialog3
                    anchors.fill: parent
                    visible: false
                    onVisibleChanged: topMenubar.showOrHideDevicesFoundPopup()
                }
            }
        }
    }
    // The Wi-Fi screens, there once their overlay has opened.
    readonly property Item wapDialog: wapOverlay.contentObject ? wapOverlay.contentObject.dialog : null
    readonly property Item wapDialog3: wapOverlay.contentObject ? wapOverlay.contentObject.troubleshooting : null

    OverlayPopup {
        id: wifiDiagOverlay
        objectName: "wifiDiagOverlay"
        width: 900 * scaleFactor
        height: 600 * scaleFactor
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
        content: Component {
            DiagDlg {}
        }
    }

    OverlayPopup {
        id: spkFirmwareOverlay
        objectName: "spkFirmwareOverlay"
        width: 1100 * scaleFactor
        height: 760 * scaleFactor
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
        content: Component {
            FirmwareSpkDiag {
                visible: false
            }
        }
    }
    // The firmware screen, there once its overlay has opened.
    readonly property Item firmwareDialog: spkFirmwareOverlay.contentObject

    Rectangle {
        id: disableMask
        anchors.fill: parent
        color: "black"
        opacity: 0.6
        visible: false
        z: 1000
        MouseArea {
            anchors.fill: parent
        }
    }

    YesNoDlg {
        id: yesnoDlg
        objectName: "yesnoDlg"
        width: rootWindow.width / 2
        height: rootWindow.height * 0.4
        x: (rootWindow.width - width) / 2
        y: (rootWindow.height - height) / 2
        visible: false
        onYesnoClick: {
            visible = false
            if (callback)
                callback(yes)
        }
    }

    Connections {
        target: appState
        function onAppModeChanged() {
            mixerModel.inDeviceView = onBoardingWizard.stepID === "OB_DEVICE_VIEW"
                && !onBoardingWizard.isStepShown("OB_DEVICE_VIEW")
            mixerModel.miniModeView = onBoardingWizard.stepID === "OB_MINI_CHANNEL"
                && !onBoardingWizard.isStepShown("OB_MINI_CHANNEL")
        }
        function onInMixerModeChanged(mixerMode) {
            if (!mixerMode && appState.appMode === AppState.GoLiveMode) {
                speakersModel.turnOffLocates()
                speakersModel.selectedSpeaker = null
                speakersModel.editSpeakers = false
                speakersModel.selectedGroupType = QmlEnums.SystemGroup
            }
            mixerModel.miniModeView = false
        }
    }

    Connections {
        target: onBoardingWizard
        function onCurrentStepChanged(currentStep) {
            if (currentStep === "OB_DEVICE_VIEW_BUTTON" || currentStep === "OB_MINI_CHANNEL_BUTTON") {
                onboardingBase.hilitItem = deviceViewButton
            } else if (currentStep === "OB_MINI_CHANNEL") {
                mixerModel.miniModeView = true
                onboardingBase.offsetX = 100
                onboardingBase.hilitItem = miniModeView
            } else {
                mixerModel.miniModeView = false
            }
        }
    }

    Connections {
        target: mixerModel
        function onIsDisconnectedChanged(isDisconnected) {
            if (isDisconnected) {
                mixerModel.inDeviceView = false
                mixerModel.miniModeView = false
                masterPanel.showContent = false
                disconnectingFromMixer.close()
            } else {
                masterPanel.showContent = true
                if (mixerModel.inOfflineMode)
                    disconnectingFromMixer.close()
            }
        }
        function onInOfflineModeChanged(inOfflineMode) {
            if (inOfflineMode)
                disconnectingFromMixer.close()
        }
        function onNoGroupSlotsAvailable() {
            noGroupPopup.titleString = "Maximum of 6 groups can be created."
            noGroupPopup.open()
        }
        function onGroupChannelLimitExceeded() {
            noGroupPopup.titleString = "Maximum of 5 Channels can be added to a group."
            noGroupPopup.open()
        }
        function onWrongMixerModel(message) {
            wrongMixerPopup.titleString = message
            promptQueue.ask(wrongMixerPopup)
        }
        function onShowFirmwareVersionWarningPopup(firmwareVersion) {
            firmwareWarningPopup.currentFirmwareVersion = firmwareVersion
            promptQueue.ask(firmwareWarningPopup)
        }
        function onConnectingToMixer(connecting) {
            connecting ? connectingOverlay.open() : connectingOverlay.close()
        }
        function onSendingToMixer(sending) {
            sending ? sendingOverlay.open() : sendingOverlay.close()
        }
        function onLoadingSystem(loading) {
            if (loading) {
                onBoardingWizard.resumeVisible = false
                loadingOverlay.text = "Loading..."
                loadingOverlay.open()
                return
            }
            loadingOverlay.close()
            // A tip already on show (the discovery icon's, after the mixer
            // onboarding) is not replaced before the user has read it.
            if (appState.inMixerMode && !onBoardingWizard.isStepShown("OB_ADD_INSTRUMENT")
                    && !appSettings.showMixerOnBoarding && !onboardingBase.visible)
                onBoardingWizard.show("OB_ADD_INSTRUMENT")
        }
        function onShowHideMixerOfflineWarning() {
            if (mixerModel.isDisconnected) {
                masterPanel.collapse()
                masterPanel.showContent = false
                mixerOfflinePopup.open()
            } else {
                mixerOfflinePopup.close()
            }
        }
    }
}
