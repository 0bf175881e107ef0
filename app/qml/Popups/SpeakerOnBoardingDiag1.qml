import QtQuick 2.15
import "../CustomControls"

// The loudspeaker onboarding: four pages on putting the loudspeakers into
// their set-up network before the Wi-Fi settings are entered. The buttons
// only report; the main window turns the pages.
Rectangle {
    id: dialog

    signal nextBtnClicked
    signal skipBtnClicked
    signal previousBTnClicked

    readonly property var pageTexts: ({
        "Page1": "In order to control your VKT KWD300 loudspeakers with the Quillon application you will need to connect"
                 + " them to an external Wi-Fi Network.\nYou will need the SSID and password for your Wi-Fi network"
                 + " before you begin.\n\n When you are ready press NEXT.",
        "Page2": "First connect your VKT KWD300 loudspeakers to power and turn them on.\nPress and hold the CONNECT"
                 + " buttons on the back of each loudspeaker.",
        "Page3": "Go to your device Wi-Fi Setup, choose any of the Wi-Fi networks\n labelled \"KWD300\", connect and"
                 + " return to the Quillon application.\nOnce you are connected, return to this application.",
        "Page4": "Now enter the information about the External Wi-Fi Network\n that you want to connect to your VKT"
                 + " KWD300 loudspeakers."
    })
    readonly property bool textCentred: state === "Page1" || state === "Page4"

    color: "black"
    radius: 10 * scaleFactor
    state: "Page1"
    states: [
        State { name: "Page1" },
        State { name: "Page2" },
        State { name: "Page3" },
        State { name: "Page4" }
    ]

    // A mixer that goes away in mixer mode takes the dialog with it.
    Connections {
        target: mixerModel
        function onIsDisconnectedChanged() {
            if (mixerModel.isDisconnected && appState.inMixerMode && onBoardingSpeakerOverlay.visible) {
                onBoardingSpeakerOverlay.close()
                dialog.visible = false
                dialog.state = "Page1"
            }
        }
    }

    Text {
        id: title
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 20 * scaleFactor
        text: "Connect to Network"
        color: "#9b9b9b"
        font.pixelSize: 20 * fontFactor
    }

    Text {
        id: subtitle
        anchors.left: title.right
        anchors.leftMargin: 20 * scaleFactor
        anchors.baseline: title.baseline
        text: "Loudspeakers Only"
        color: "#9b9b9b"
        font.pixelSize: 16 * fontFactor
    }

    ImageButton {
        objectName: "closeButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 20 * scaleFactor
        width: 30 * scaleFactor
        height: 30 * scaleFactor
        visible: !appSettings.showSpeakerOnBoarding
        backgroundImage.source: "qrc:///Icons/Icon_Cancel.png"
        onClicked: {
            onBoardingSpeakerOverlay.close()
            dialog.visible = false
        }
    }

    Text {
        id: instruction
        objectName: "instructionText"
        anchors.horizontalCenter: parent.horizontalCenter
        y: dialog.textCentred ? (dialog.height - height) / 2
                              : subtitle.y + subtitle.height + (dialog.state === "Page2" ? 20 : 25) * scaleFactor
        width: parent.width * 0.9
        text: dialog.pageTexts[dialog.state]
        textFormat: Text.PlainText
        color: "#9b9b9b"
        font.pixelSize: 18 * fontFactor
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
    }

    // The loudspeaker's CONNECT button as it looks on its back panel.
    Column {
        objectName: "connectButtonDrawing"
        visible: dialog.state === "Page2"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: instruction.bottom
        anchors.topMargin: 25 * scaleFactor
        spacing: 10 * scaleFactor

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 12 * scaleFactor
            height: width
            radius: width / 2
            color: "#6BB5ED"
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40 * scaleFactor
            height: width
            radius: width / 2
            color: "transparent"
            border.color: "#9b9b9b"
            border.width: 3 * scaleFactor
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "CONNECT"
            color: "#9b9b9b"
            font.pixelSize: 18 * fontFactor
        }
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 80 * scaleFactor
            height: 80 * scaleFactor
            source: "qrc:///Icons/Hand_with_Clock.svg"
            sourceSize: Qt.size(width, height)
            fillMode: Image.PreserveAspectFit
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "The blue lights will start flashing slowly. Once the lights are all\n flashing, press next."
            color: "#9b9b9b"
            font.pixelSize: 16 * fontFactor
            horizontalAlignment: Text.AlignHCenter
        }
    }

    Image {
        objectName: "networkPicture"
        visible: dialog.state === "Page3"
        // A hundred below the title, but never over the instruction.
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(title.y + title.height + 100 * scaleFactor, instruction.y + instruction.height + 10 * scaleFactor)
        width: parent.width * 0.7
        height: Math.min(parent.height / 2, parent.height * 0.95 - 52 * scaleFactor - y)
        source: "qrc:///Icons/KWD_Network.png"
        fillMode: Image.PreserveAspectFit
    }

    DialogButton {
        objectName: "nextButton"
        anchors.right: parent.right
        anchors.rightMargin: 20 * scaleFactor
        anchors.bottom: parent.bottom
        anchors.bottomMargin: parent.height * 0.05
        width: 170 * scaleFactor
        height: 42 * scaleFactor
        text: "Next"
        backgroundRect.color: "#095571"
        backgroundRect.radius: 7 * scaleFactor
        onClicked: dialog.nextBtnClicked()
    }

    DialogButton {
        objectName: "skipButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: parent.height * 0.05
        width: 140 * scaleFactor
        height: 42 * scaleFactor
        visible: dialog.state !== "Page4"
        text: "Skip"
        onClicked: dialog.skipBtnClicked()
    }

    DialogButton {
        objectName: "previousButton"
        anchors.left: parent.left
        anchors.leftMargin: 20 * scaleFactor
        anchors.bottom: parent.bottom
        anchors.bottomMargin: parent.height * 0.05
        width: 170 * scaleFactor
        height: 42 * scaleFactor
        visible: dialog.state !== "Page1"
        text: "Previous"
        onClicked: dialog.previousBTnClicked()
    }
}
