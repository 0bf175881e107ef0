import QtQuick 2.15
import QvControls 1.0
import QtQml 2.15
import "../CustomControls"
import "Utils.js" as Utils

// The selected loudspeaker's back panel: its input levels, read only, and
// the switches the loudspeaker lets us set. Subwoofers have a layout of
// their own.
SpeakerPanelFrame {
    id: backPanelSettingRoot

    property var speaker: speakersModel.selectedSpeaker
    readonly property bool isSub: speaker !== null && speaker.isSub()

    // A switch shows the loudspeaker's value; a click writes the other one.
    component SettingSwitch: SpeakerBackPanelToggleButton {
        property string prop
        property bool inverted: false
        width: 260 * scaleFactor
        height: 90 * scaleFactor
        checked: backPanelSettingRoot.speaker !== null && backPanelSettingRoot.speaker[prop] === !inverted
        toggleButton.onClicked: {
            if (backPanelSettingRoot.speaker)
                backPanelSettingRoot.speaker[prop] = inverted ? checked : !checked
        }
    }

    title: "SETTINGS"
    state: isSub ? "SubSpeaker" : "MainSpeaker"
    states: [
        State {
            name: "MainSpeaker"
            PropertyChanges { target: mainSpeakercontentRect; visible: true }
            PropertyChanges { target: subSpeakercontentRect; visible: false }
        },
        State {
            name: "SubSpeaker"
            PropertyChanges { target: mainSpeakercontentRect; visible: false }
            PropertyChanges { target: subSpeakercontentRect; visible: true }
        }
    ]

    Item {
        id: mainSpeakercontentRect
        objectName: "mainSpeakercontentRect"
        anchors.fill: parent
        anchors.margins: 20 * scaleFactor

        Row {
            id: levels
            spacing: 24 * scaleFactor

            SpeakerInputGainControl {
                id: inputGainControlLeft
                objectName: "inputGainControlLeft"
                headerText: "INPUT CH 1"
                gain: backPanelSettingRoot.speaker ? backPanelSettingRoot.speaker.in1Gain : 0
                gainDecibels: backPanelSettingRoot.speaker ? backPanelSettingRoot.speaker.in1GainDecibels : -120
                meterLevel: backPanelSettingRoot.speaker ? backPanelSettingRoot.speaker.in1Meter : 0
                Binding on micLineInput {
                    value: backPanelSettingRoot.speaker ? backPanelSettingRoot.speaker.micLineInput1 : true
                    restoreMode: Binding.RestoreNone
                }
                Binding on speakerLineMode {
                    value: backPanelSettingRoot.speaker ? backPanelSettingRoot.speaker.lineMode1 : false
                    restoreMode: Binding.RestoreNone
                }
                onMicLineInputChanged: {
                    if (backPanelSettingRoot.speaker)
                        backPanelSettingRoot.speaker.micLineInput1 = micLineInput
                }
                onSpeakerLineModeChanged: {
                    if (backPanelSettingRoot.speaker)
                        backPanelSettingRoot.speaker.lineMode1 = speakerLineMode
                }
            }
            SpeakerInputGainControl {
                id: inputGainControlRight
                objectName: "inputGainControlRight"
                headerText: "INPUT CH 2"
                gain: backPanelSettingRoot.speaker ? backPanelSettingRoot.speaker.in2Gain : 0
                gainDecibels: backPanelSettingRoot.speaker ? backPanelSettingRoot.speaker.in2GainDecibels : -120
                meterLevel: backPanelSettingRoot.speaker ? backPanelSettingRoot.speaker.in2Meter : 0
                Binding on micLineInput {
                    value: backPanelSettingRoot.speaker ? backPanelSettingRoot.speaker.micLineInput2 : true
                    restoreMode: Binding.RestoreNone
                }
                Binding on speakerLineMode {
                    value: backPanelSettingRoot.speaker ? backPanelSettingRoot.speaker.lineMode2 : false
                    restoreMode: Binding.RestoreNone
                }
                onMicLineInputChanged: {
                    if (backPanelSettingRoot.speaker)
                        backPanelSettingRoot.speaker.micLineInput2 = micLineInput
                }
                onSpeakerLineModeChanged: {
                    if (backPanelSettingRoot.speaker)
                        backPanelSettingRoot.speaker.lineMode2 = speakerLineMode
                }
            }
            Column {
                id: rcaMeterRect
                objectName: "rcaMeterRect"
                spacing: 8 * scaleFactor
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "RCA INPUT"
                    color: "white"
                    font.pointSize: 11 * fontFactor
                    font.bold: true
                }
                Meter {
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: 220 * scaleFactor
                    level: backPanelSettingRoot.speaker ? backPanelSettingRoot.speaker.rcaMeter : 0
                }
            }
        }

        Text {
            objectName: "readOnlyNote"
            anchors.top: levels.bottom
            anchors.topMargin: 16 * scaleFactor
            width: levels.width
            wrapMode: Text.WordWrap
            text: "Input levels are READ ONLY and can be adjusted only on the loudspeaker"
            color: "#9B9B9B"
            font.pointSize: 10 * fontFactor
        }

        Column {
            anchors.right: parent.right
            spacing: 12 * scaleFactor

            SettingSwitch {
                objectName: "tuningToggle"
                prop: "tuning"
                toggleHeaderText: "TUNING"
                toggleOffText: "NORMAL"
                toggleOnText: "BOOST"
            }
            SettingSwitch {
                objectName: "mixToggle"
                prop: "mix"
                toggleHeaderText: "MIX"
                toggleOffText: "TRUE"
                toggleOnText: "50/50"
            }
            SettingSwitch {
                objectName: "frontLedToggle"
                prop: "frontLedOn"
                toggleHeaderText: "FRONT LED"
                toggleOffText: "OFF"
                toggleOnText: "ON"
                colorChecked: "#6EA62A"
                colorUnchecked: "#FF776C"
            }
            SettingSwitch {
                objectName: "subFilterToggle"
                prop: "crossoverBypass"
                inverted: true
                toggleHeaderText: "SUB FILTER"
                toggleOffText: "OFF"
                toggleOnText: "ON"
                colorChecked: "#6EA62A"
                colorUnchecked: "#FF776C"
            }
        }
    }

    Item {
        id: subSpeakercontentRect
        objectName: "subSpeakercontentRect"
        anchors.fill: parent
        anchors.margins: 20 * scaleFactor

        Column {
            id: subSpeakerInputGainControl
            objectName: "subSpeakerInputGainControl"
            spacing: 8 * scaleFactor
            readonly property real gain: backPanelSettingRoot.speaker ? backPanelSettingRoot.speaker.inSubGain : 0
            readonly property real gainDecibels: backPanelSettingRoot.speaker
                                                 ? backPanelSettingRoot.speaker.inSubGainDecibels : -120

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "XLR1/XLR2"
                color: "white"
                font.pointSize: 11 * fontFactor
                font.bold: true
            }
            Text {
                objectName: "subDbText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: Utils.inputGainText(subSpeakerInputGainControl.gainDecibels)
                textFormat: Text.PlainText
                color: "#32B5E4"
                font.pointSize: 11 * fontFactor
            }
            Row {
                spacing: 10 * scaleFactor
                height: 220 * scaleFactor
                Meter {
                    height: parent.height
                    level: backPanelSettingRoot.speaker ? backPanelSettingRoot.speaker.in1Meter : 0
                }
                Meter {
                    height: parent.height
                    level: backPanelSettingRoot.speaker ? backPanelSettingRoot.speaker.in2Meter : 0
                }
                CustomSlider {
                    width: 30 * scaleFactor
                    height: parent.height
                    orientation: Qt.Vertical
                    enabled: false
                    from: 0
                    to: 1
                    stepSize: 0.1
                    value: subSpeakerInputGainControl.gain
                }
            }
        }

        Column {
            anchors.right: parent.right
            spacing: 12 * scaleFactor

            SettingSwitch {
                objectName: "polarityToggle"
                prop: "polarity"
                toggleHeaderText: "POLARITY"
                toggleOffText: "NORMAL"
                toggleOnText: "FLIPPED"
            }
            SettingSwitch {
                objectName: "hiPassToggle"
                prop: "thruHighpass"
                toggleHeaderText: "HI PASS"
                toggleOffText: "OFF"
                toggleOnText: "ON"
                colorChecked: "#6EA62A"
                colorUnchecked: "#FF776C"
            }
            SettingSwitch {
                objectName: "subSpeakerfrontLedToggle"
                prop: "frontLedOn"
                toggleHeaderText: "FRONT LED"
                toggleOffText: "OFF"
                toggleOnText: "ON"
                colorChecked: "#6EA62A"
                colorUnchecked: "#FF776C"
            }
        }
    }
}
