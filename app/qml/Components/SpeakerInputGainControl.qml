import QtQuick 2.15
import "../CustomControls"
import "Utils.js" as Utils

// One input of a loudspeaker's back panel: LINE or MIC, and the gain and
// level the loudspeaker reports. The gain is set on the loudspeaker only.
Column {
    id: inputGainControlRoot

    property string headerText
    // true for LINE, false for MIC.
    property bool micLineInput: true
    // Passed through between the panel's bindings; no control of its own.
    property bool speakerLineMode: false
    // The gain as a position 0..1 for the slider, and in dB for the text.
    property real gain: 0
    property real gainDecibels: -120
    property real meterLevel: 0
    property bool showLineMic: true

    spacing: 8 * scaleFactor

    Text {
        objectName: "inputHeader"
        anchors.horizontalCenter: parent.horizontalCenter
        text: inputGainControlRoot.headerText
        textFormat: Text.PlainText
        color: "white"
        font.pointSize: 11 * fontFactor
        font.bold: true
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4 * scaleFactor
        visible: inputGainControlRoot.showLineMic

        ImageButton {
            objectName: "lineButton"
            width: 50 * scaleFactor
            height: 28 * scaleFactor
            text: "LINE"
            buttonText.font.pointSize: 9 * fontFactor
            backgroundRect.color: inputGainControlRoot.micLineInput ? "#095571" : "#373A3C"
            backgroundRect.radius: 4 * scaleFactor
            onPressed: inputGainControlRoot.micLineInput = true
        }
        ImageButton {
            objectName: "micButton"
            width: 50 * scaleFactor
            height: 28 * scaleFactor
            text: "MIC"
            buttonText.font.pointSize: 9 * fontFactor
            backgroundRect.color: inputGainControlRoot.micLineInput ? "#373A3C" : "#095571"
            backgroundRect.radius: 4 * scaleFactor
            onPressed: inputGainControlRoot.micLineInput = false
        }
    }

    Text {
        objectName: "dbText"
        anchors.horizontalCenter: parent.horizontalCenter
        text: Utils.inputGainText(inputGainControlRoot.gainDecibels)
        textFormat: Text.PlainText
        color: "#32B5E4"
        font.pointSize: 11 * fontFactor
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10 * scaleFactor
        height: 220 * scaleFactor

        Meter {
            id: vuMeter
            objectName: "vuMeter"
            height: parent.height
            level: inputGainControlRoot.meterLevel
        }
        CustomSlider {
            id: fader
            objectName: "fader"
            width: 30 * scaleFactor
            height: parent.height
            orientation: Qt.Vertical
            enabled: false
            from: 0
            to: 1
            stepSize: 0.1
            value: inputGainControlRoot.gain
        }
    }
}
