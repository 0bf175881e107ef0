import QtQuick 2.15
import "../CustomControls"

// After the Wi-Fi hand-over: what the loudspeakers' CONNECT light does, and a
// way to run the Wi-Fi settings again. Shown in the main window's Wi-Fi overlay.
Rectangle {
    id: dialog
    objectName: "wapDialog3"

    function runAgain() {
        if (foundSpeakers.count > 0) {
            visible = false
            wapDialog.visible = true
            return
        }
        wapOverlay.close()
        visible = false
        speakerOnBoardingDiag1.state = "Page1"
        onBoardingSpeakerOverlay.open()
        speakerOnBoardingDiag1.visible = true
    }

    function done() {
        wapOverlay.close()
        visible = false
        if (!appSettings.showSpeakerOnBoarding || appState.inMixerMode)
            return
        appSettings.showSpeakerOnBoarding = false
        if (lobbySystemListModel.currentSystemTypeIndex === 0 || mixerModel.isDisconnected
                || mixerModel.inOfflineMode)
            onBoardingWizard.show("OB_DISCOVERED_SPEAKERS", true)
    }

    color: "black"
    radius: 10 * scaleFactor

    Text {
        id: title
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 20 * scaleFactor
        text: "Connect to Network"
        color: "#a1a7ab"
        font.pixelSize: 20 * fontFactor
    }

    Item {
        id: textArea
        anchors.top: title.bottom
        anchors.topMargin: 25 * scaleFactor
        anchors.bottom: parent.bottom
        anchors.bottomMargin: parent.height * 0.06 + 52 * scaleFactor
        width: parent.width
    }

    Text {
        id: firstText
        anchors.top: textArea.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width * 0.92
        text: "The blue CONNECT light will stop blinking and turn solid once the loudspeaker is connected to your"
              + " network. It may take a few minutes for all loudspeakers to connect."
              + "\n\nOnce connected, go back and rejoin your primary network in your device's Settings screen as"
              + " network settings have been changed during this process."
              + "\n\nIf some or all speakers do not show a solid blue CONNECT light, see the troubleshooting below:"
        height: textArea.height * 0.42
        color: "#a1a7ab"
        font.pixelSize: 18 * fontFactor
        // Smaller only where the window leaves too little room.
        fontSizeMode: Text.Fit
        minimumPixelSize: 8
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignLeft
    }

    Text {
        anchors.top: firstText.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width * 0.92
        height: textArea.height * 0.58
        fontSizeMode: Text.Fit
        minimumPixelSize: 8
        text: "\n\n\u2022   If the CONNECT lights on the speaker's turn completely off, then the Wi-Fi information may"
              + " not be correct. Check the SSID and password for capitalization or extra spaces. The text needs to"
              + " be exact."
              + "\n\n\u2022   If one or more speakers CONNECT lights are still blinking, then they may not have been"
              + " connected properly. This sometimes happens. Run the Wi-Fi Settings again for just for those"
              + " speakers. Do not make any changes to speakers that have solid blue CONNECT lights \u2014 they are"
              + " already connected."
        color: "#a1a7ab"
        font.pixelSize: 18 * fontFactor
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignLeft
    }

    DialogButton {
        objectName: "runAgainButton"
        anchors.left: parent.left
        anchors.leftMargin: 30 * scaleFactor
        anchors.bottom: parent.bottom
        anchors.bottomMargin: parent.height * 0.06
        width: 250 * scaleFactor
        height: 42 * scaleFactor
        text: "Run Wi-Fi Settings Again"
        backgroundRect.color: "#095571"
        backgroundRect.radius: 7 * scaleFactor
        onClicked: dialog.runAgain()
    }

    DialogButton {
        objectName: "doneButton"
        anchors.right: parent.right
        anchors.rightMargin: 30 * scaleFactor
        anchors.bottom: parent.bottom
        anchors.bottomMargin: parent.height * 0.06
        width: 200 * scaleFactor
        height: 42 * scaleFactor
        text: "Done"
        backgroundRect.color: "#095571"
        backgroundRect.radius: 7 * scaleFactor
        onClicked: dialog.done()
    }
}
