import QtQuick 2.15
import QvControls 1.0
import "../CustomControls"

// The gain strip of the selected loudspeaker or loudspeaker group: mute
// button, level meter and fader. The owner reacts to faderNormInternalVal;
// mute goes to the group while a group type is selected, else to the
// loudspeaker.
Rectangle {
    id: control

    property string channelLabel: ""
    property alias faderNormInternalVal: slider.value
    // The value the device or group reports; never moves a held fader.
    property real faderExternalValue: 0
    property real faderValue: 0
    property bool mutedExternal: false
    property real rmsLevelInternal1: 0
    property real rmsLevelInternal2: 0
    property string signalLevelText: "CLIP"
    property bool isClipped: false
    property var selectedModel: null
    // Two meters, as on a stereo master.
    property bool isLR: false
    property var grpmodel: typeof speakersModel !== "undefined" && speakersModel ? speakersModel.selectedGroup : null
    property var speaker: typeof speakersModel !== "undefined" && speakersModel ? speakersModel.selectedSpeaker : null
    property int groupType: typeof speakersModel !== "undefined" && speakersModel ? speakersModel.selectedGroupType
                                                                                  : QmlEnums.None
    readonly property bool extMute: speaker ? speaker.mute === true : (grpmodel ? grpmodel.mute === true : false)
    readonly property bool isButtonUp: !extMute
    readonly property alias slider: slider
    readonly property alias muteButton: muteButton

    function inMixerMode() {
        return typeof appState !== "undefined" && appState && appState.inMixerMode === true
    }

    function setMute(muted) {
        if (inMixerMode() || typeof speakersModel === "undefined" || !speakersModel)
            return
        if (groupType !== QmlEnums.None)
            speakersModel.setGroupMute(groupType, muted)
        else if (speaker)
            speakersModel.setSpeakerMute(speaker, muted)
    }

    function setMoving(moving) {
        if (typeof mixerModel !== "undefined" && mixerModel)
            mixerModel.mouseActive = moving
        // Loudspeakers have no moving flag; groups hold their reports while moved.
        if (selectedModel && selectedModel.isMoving !== undefined)
            selectedModel.isMoving = moving
    }

    color: "transparent"
    anchors.fill: parent

    onFaderExternalValueChanged: {
        if (!slider.pressed)
            slider.value = faderExternalValue
    }
    onFaderValueChanged: {
        var rounded = Math.round(faderValue * 2) / 2
        if (rounded !== faderValue)
            faderValue = rounded
    }

    ImageButton {
        id: muteButton
        objectName: "muteButton"
        anchors.top: parent.top
        anchors.topMargin: 5 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        width: 42 * scaleFactor
        height: 42 * scaleFactor
        // The state is the model's: a press asks for the other state and the
        // button follows what the loudspeakers report.
        checked: control.extMute
        backgroundImage.source: checked ? "qrc:///Icons/MuteOFFIcon.png" : "qrc:///Icons/MuteONIcon.png"
        onClicked: control.setMute(!control.extMute)
    }

    Item {
        id: levelArea
        anchors.top: muteButton.bottom
        anchors.topMargin: 20 * scaleFactor
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width * (control.isLR ? 0.7 : 0.55)

        Text {
            objectName: "clipText"
            anchors.bottom: meter.top
            anchors.horizontalCenter: meter.horizontalCenter
            visible: control.isClipped
            text: control.signalLevelText
            textFormat: Text.PlainText
            color: "red"
            font.pointSize: 8 * fontFactor
        }

        Meter {
            id: meter
            objectName: "levelMeter"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: parent.width * 0.12
            meterwidth: width
            level: control.rmsLevelInternal1
            opacity: control.enabled ? 1 : 0.2
        }
        Meter {
            objectName: "levelMeter2"
            visible: control.isLR
            anchors.left: meter.right
            anchors.leftMargin: 2 * scaleFactor
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: parent.width * 0.12
            meterwidth: width
            level: control.rmsLevelInternal2
            opacity: control.enabled ? 1 : 0.2
        }

        Item {
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: parent.width * 0.6

            CustomSlider {
                id: slider
                objectName: "gainSlider"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: 40 * scaleFactor
                orientation: Qt.Vertical
                from: 0
                to: 1
                stepSize: 0.1
                enableMultiTouch: false
                onMousePressed: control.setMoving(true)
                onMouseReleased: control.setMoving(false)
            }
        }
    }
}
