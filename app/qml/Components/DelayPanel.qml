import QtQuick 2.15
import QvControls 1.0
import "../controls"

// The delay of the selected mains or subwoofers: bypass, a fader and the
// delay the loudspeakers report. The fader's handle follows the model only,
// so a report never writes the delay back.
SpeakerPanelFrame {
    id: delayPanelRoot

    property var mdl: appState.delayModel
    readonly property bool bypassed: mdl ? mdl.bypassed : false

    function showModelDelay() {
        delayFader.normExternalVal = mdl ? mdl.delay : 0
    }

    title: "DELAY"
    onMdlChanged: showModelDelay()
    Component.onCompleted: showModelDelay()

    Connections {
        target: delayPanelRoot.mdl
        function onDelayChanged() {
            delayPanelRoot.showModelDelay()
        }
    }
    Connections {
        target: appState
        function onAppModeChanged() {
            if (appState.appMode === AppState.SetupMode)
                appState.setPageState(AppState.Speakers)
        }
    }

    Rectangle {
        id: bypass
        objectName: "bypass"
        anchors.top: parent.top
        anchors.topMargin: 30 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        width: 100 * scaleFactor
        height: 40 * scaleFactor
        radius: height / 2
        color: delayPanelRoot.bypassed ? "#FF776C" : "#6EA62A"

        Rectangle {
            objectName: "bypassKnob"
            width: parent.height - 6 * scaleFactor
            height: width
            radius: width / 2
            anchors.verticalCenter: parent.verticalCenter
            x: delayPanelRoot.bypassed ? 3 * scaleFactor : parent.width - width - 3 * scaleFactor
            color: "white"
        }
        Text {
            objectName: "bypassText"
            anchors.verticalCenter: parent.verticalCenter
            x: delayPanelRoot.bypassed ? parent.width - width - 14 * scaleFactor : 14 * scaleFactor
            text: delayPanelRoot.bypassed ? "OFF" : "ON"
            textFormat: Text.PlainText
            color: "white"
            font.pointSize: 12 * fontFactor
            font.bold: true
        }
        MouseArea {
            anchors.fill: parent
            onPressed: {
                if (delayPanelRoot.mdl)
                    delayPanelRoot.mdl.bypassed = !delayPanelRoot.mdl.bypassed
            }
        }
    }

    Fader {
        id: delayFader
        objectName: "delayFader"
        anchors.top: bypass.bottom
        anchors.topMargin: 60 * scaleFactor
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 60 * scaleFactor
        height: 40 * scaleFactor
        orientation: 1
        handleWidth: 20 * scaleFactor
        handleHeight: 20 * scaleFactor
        minDisplayVal: 0
        maxDisplayVal: 1
        isBypassed: delayPanelRoot.bypassed
        onNormInternalValChanged: {
            if (delayPanelRoot.mdl)
                delayPanelRoot.mdl.delay = normInternalVal
        }
    }

    Text {
        id: readoutText
        objectName: "readoutText"
        anchors.top: delayFader.bottom
        anchors.topMargin: 30 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: delayPanelRoot.mdl ? delayPanelRoot.mdl.delayString : ""
        textFormat: Text.PlainText
        color: "#32B5E4"
        font.pointSize: 14 * fontFactor
    }
}
