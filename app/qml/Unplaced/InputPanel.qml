import QtQuick 2.15
import "../CustomControls"

// The selected channel's input of the earlier strip design: gain, "HI Z",
// phantom power and phase.
Rectangle {
    id: root

    property var channel: appState.selectedChannel
    readonly property bool hasInput: channel !== null && channel.inputGain !== undefined

    component InputToggle: ImageButton {
        property string prop
        readonly property bool on: root.hasInput && root.channel[prop] === true
        width: 70 * scaleFactor
        height: 30 * scaleFactor
        enabled: root.hasInput
        buttonText.font.pointSize: 10 * fontFactor
        backgroundRect.color: on ? "#095571" : "#373A3C"
        backgroundRect.radius: 4 * scaleFactor
        onClicked: root.channel[prop] = !on
    }

    color: "#071623"
    implicitWidth: 260 * scaleFactor
    implicitHeight: 300 * scaleFactor

    Column {
        anchors.centerIn: parent
        spacing: 10 * scaleFactor

        Text {
            objectName: "inputGainText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.hasInput ? root.channel.inputGaininDb : ""
            textFormat: Text.PlainText
            color: "#32B5E4"
            font.pointSize: 12 * fontFactor
        }
        CustomSlider {
            objectName: "inputGainSlider"
            width: 200 * scaleFactor
            height: 30 * scaleFactor
            orientation: Qt.Horizontal
            enabled: root.hasInput
            value: root.hasInput ? root.channel.inputGain : 0
            onValueChanged: {
                if (pressed && root.hasInput)
                    root.channel.inputGain = value
            }
        }
        Row {
            spacing: 8 * scaleFactor
            InputToggle {
                objectName: "hiZButton"
                prop: "hiZ"
                text: "HI Z"
            }
            InputToggle {
                objectName: "phantomButton"
                prop: "phantom"
                text: "48V"
            }
            InputToggle {
                objectName: "phaseButton"
                prop: "invert"
                text: "\u00D8"
            }
        }
    }
}
