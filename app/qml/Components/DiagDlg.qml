import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// The Wi-Fi diagnostics screen: runs the latency test over the found
// loudspeakers and lists each one's graded figures, then the system's. Lives
// in the main window's diagnostics overlay; the figures are milliseconds,
// whatever the column titles say.
Rectangle {
    id: screen
    objectName: "diagDlg"

    // The run and its records: the loudspeaker system model.
    property QtObject diagnostics: speakersModel
    readonly property real rowHeight: 30 * scaleFactor
    readonly property real columnWidth: (width - 40 * scaleFactor) / 4

    function closeScreen() {
        wifiDiagOverlay.close()
        if (screen.diagnostics.inDiag)
            screen.diagnostics.stopDiags()
    }

    function startOrStop() {
        if (screen.diagnostics.inDiag)
            screen.diagnostics.stopDiags()
        else
            screen.diagnostics.runDiags()
    }

    color: "black"
    radius: 10 * scaleFactor

    onVisibleChanged: {
        if (visible)
            screen.diagnostics.clearDiagMsgs()
    }

    // A mixer that goes away in mixer mode takes the screen with it.
    Connections {
        target: mixerModel
        function onIsDisconnectedChanged() {
            if (mixerModel.isDisconnected && appState.inMixerMode)
                wifiDiagOverlay.close()
        }
    }

    Text {
        id: title
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 20 * scaleFactor
        text: "Wi-Fi Diagnostics"
        color: "white"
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
        onClicked: screen.closeScreen()
    }

    DialogButton {
        id: startBtn
        objectName: "startBtn"
        anchors.top: title.bottom
        anchors.topMargin: 20 * scaleFactor
        anchors.left: parent.left
        anchors.leftMargin: 20 * scaleFactor
        width: 150 * scaleFactor
        height: 45 * scaleFactor
        text: screen.diagnostics.inDiag ? "STOP" : "START"
        backgroundRect.color: "#095571"
        backgroundRect.radius: 10 * scaleFactor
        onClicked: screen.startOrStop()
    }

    Row {
        objectName: "runningIndicator"
        anchors.left: startBtn.right
        anchors.leftMargin: 20 * scaleFactor
        anchors.verticalCenter: startBtn.verticalCenter
        spacing: 15 * scaleFactor
        visible: screen.diagnostics.inDiag

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: " Running Test"
            color: "white"
            font.pixelSize: 16 * fontFactor
        }
        ProgressBar {
            anchors.verticalCenter: parent.verticalCenter
            width: 200 * scaleFactor
            indeterminate: true
        }
    }

    Column {
        id: table
        anchors.top: startBtn.bottom
        anchors.topMargin: 20 * scaleFactor
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20 * scaleFactor
        anchors.rightMargin: 20 * scaleFactor
        spacing: 8 * scaleFactor

        Row {
            Repeater {
                model: ["Component", "Median\nResponse(s)", "Message Latency\n Max(s)", "Quality"]
                Text {
                    width: screen.columnWidth
                    text: modelData
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 16 * fontFactor
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: "#9b9b9b"
        }

        ListView {
            id: idDiagMessages
            objectName: "idDiagMessages"
            width: parent.width
            height: Math.min(300 * scaleFactor, count * screen.rowHeight)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: screen.diagnostics.diagMsgs

            delegate: Row {
                height: screen.rowHeight
                Repeater {
                    model: [modelData.speaker + " Loudspeaker", modelData.median, modelData.lmax, modelData.quality]
                    Text {
                        width: screen.columnWidth
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 16 * fontFactor
                        // "KWD318SBW Loudspeaker" is wider than its column.
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 10
                        elide: Text.ElideRight
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: "#9b9b9b"
            visible: systemRow.visible
        }

        Row {
            id: systemRow
            objectName: "systemRow"
            readonly property var system: screen.diagnostics.systemDiagnostics
            height: screen.rowHeight
            visible: system !== null && system.speaker.length > 0
            Repeater {
                model: systemRow.system ? ["System Overall", systemRow.system.median, systemRow.system.lmax,
                                           systemRow.system.quality] : []
                Text {
                    width: screen.columnWidth
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 16 * fontFactor
                }
            }
        }
    }
}
