import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// The popup under the top bar's mode switch: switches between the mixer and
// the loudspeaker view, and starts the loudspeaker onboarding on the way.
Popup {
    id: popup
    objectName: "landingPageModePopup"

    property string popUpText: appState.inMixerMode ? "Mixer" : "Loudspeaker"
    property bool showBusyIndicator: false
    property string systemName: lobbySystemListModel.currentSystemName
    property bool isOpened: false

    // For the main window, which lets the user give the loudspeakers-only
    // system a mixer.
    signal switchToMixerFromSpeakerOnly

    function chooseMixer() {
        close()
        if (lobbySystemListModel.currentSystemTypeIndex === 0) {
            switchToMixerFromSpeakerOnly()
            return
        }
        mixerModel.inDeviceView = false
        appState.inMixerMode = true
        masterPanel.expandAnimation = false
        masterPanel.showContent = true
    }

    function chooseLoudspeakers() {
        mixerModel.inDeviceView = false
        appState.inMixerMode = false
        masterPanel.expandAnimation = false
        masterPanel.showContent = !masterPanel.collapsed
        mixerModel.multiSelectMode = false
        close()
        if (!appSettings.showSpeakerOnBoarding)
            return
        if (appSettings.ssid.length === 0) {
            if (!mixerModel.isDisconnected && !mixerModel.inOfflineMode) {
                wapOverlay.open()
                wapDialog.visible = true
            } else {
                speakerOnBoardingDiag1.state = "Page1"
                onBoardingSpeakerOverlay.open()
                speakerOnBoardingDiag1.visible = true
            }
        } else {
            onBoardingWizard.show("OB_DISCOVERED_SPEAKERS", true)
            appSettings.showSpeakerOnBoarding = false
        }
    }

    modal: true
    focus: true
    closePolicy: Popup.CloseOnPressOutside
    dim: false
    padding: 0
    width: content.implicitWidth
    height: content.implicitHeight

    background: Rectangle {
        color: "#031324"
    }

    onOpened: {
        isOpened = true
        if (!onBoardingWizard.isStepShown("OB_LANDING_POPUP"))
            onBoardingWizard.show("OB_LANDING_POPUP", true)
    }
    onClosed: {
        isOpened = false
        // Its tip points into the popup: left up, it would point at nothing.
        if (onBoardingWizard.stepID === "OB_LANDING_POPUP" && onboardingBase.visible)
            onboardingBase.close()
    }

    Connections {
        target: onBoardingWizard
        function onCurrentStepChanged(currentStep) {
            if (currentStep === "OB_LANDING_POPUP") {
                popup.open()
                onboardingBase.offsetY = 10
                onboardingBase.hilitItem = speakerLabel
            } else {
                popup.close()
            }
        }
    }

    contentItem: Column {
        id: content

        Text {
            leftPadding: 10 * scaleFactor
            topPadding: 10 * scaleFactor
            text: "Switch to other mode"
            color: "#657280"
            font.pixelSize: 12 * fontFactor
        }

        Row {
            padding: 10 * scaleFactor
            spacing: 30 * scaleFactor

            Column {
                spacing: 4 * scaleFactor
                ImageButton {
                    objectName: "mixerModeButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 50 * scaleFactor
                    height: 50 * scaleFactor
                    backgroundImage.source: appState.inMixerMode ? "qrc:///Icons/Icon_Mixer-Active.png"
                                                                 : "qrc:///Icons/Icon_Mixer-InActive.png"
                    onClicked: popup.chooseMixer()
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Mixer"
                    color: "#657280"
                    font.pixelSize: 10 * fontFactor
                }
            }

            Column {
                spacing: 4 * scaleFactor
                ImageButton {
                    objectName: "speakerModeButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 50 * scaleFactor
                    height: 50 * scaleFactor
                    backgroundImage.source: appState.inMixerMode ? "qrc:///Icons/Icon_FOH-InActive.png"
                                                                 : "qrc:///Icons/Icon_FOH-Active.png"
                    onClicked: popup.chooseLoudspeakers()
                }
                Text {
                    id: speakerLabel
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Loudspeaker"
                    color: "#657280"
                    font.pixelSize: 10 * fontFactor
                }
            }
        }
    }
}
