import QtQuick 2.15
import QvControls 1.0
import "../controls"

// The loudspeaker master strip of live mode: the selected group or
// loudspeaker with its fader, and the buttons that open its settings,
// equaliser and delay pages.
Rectangle {
    id: root

    property int groupType: speakersModel.selectedGroupType
    property var grpmodel: speakersModel.selectedGroup
    property var speaker: speakersModel.selectedSpeaker
    readonly property bool groupSelected: groupType !== QmlEnums.None && grpmodel !== null
    property real modelGain: groupSelected ? grpmodel.gain : (speaker ? speaker.gain : 0)
    property bool isMonitor: speaker ? speaker.group >= QmlEnums.Monitor1 && speaker.group <= QmlEnums.Monitor8 : false
    readonly property string typeTxt: {
        switch (groupType) {
        case QmlEnums.SystemGroup:
            return "SYSTEM"
        case QmlEnums.MainsLR:
            return "L/R MAINS"
        case QmlEnums.SubsLR:
            return "L/R SUBS"
        }
        return speaker ? speaker.name : ""
    }
    readonly property bool settingActive: speaker !== null
    readonly property bool eqActive: (groupType === QmlEnums.SystemGroup
                                      && (speakersModel.hasMainSpeakers || speakersModel.hasSubSpeakers)) || isMonitor
    readonly property bool delayActive: groupType === QmlEnums.SubsLR || groupType === QmlEnums.MainsLR

    // Opens a page, or goes back to the loudspeakers when it is open already.
    function togglePage(page) {
        appState.setPageState(appState.pageState === page ? AppState.Speakers : page)
    }

    color: "#0B1C28"
    enabled: groupType !== QmlEnums.None || speaker !== null
    onEnabledChanged: {
        // The flyout belongs to the controller; a disabled strip has none.
        if (!enabled && typeof showFlyout !== "undefined")
            showFlyout = false
    }

    Text {
        id: title
        objectName: "typeTxt"
        anchors.top: parent.top
        anchors.topMargin: 8 * scaleFactor
        anchors.left: parent.left
        anchors.right: parent.right
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: root.typeTxt
        textFormat: Text.PlainText
        color: "white"
        font.pointSize: 12 * fontFactor
        font.bold: true
    }

    Column {
        id: buttons
        anchors.top: title.bottom
        anchors.topMargin: 10 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8 * scaleFactor
        width: parent.width - 20 * scaleFactor

        SettingButton {
            id: settingBtn
            objectName: "settingBtn"
            width: parent.width
            height: 90 * scaleFactor
            active: root.settingActive
            enabled: active
            onBtnClicked: root.togglePage(AppState.SpeakerSetting)
        }
        EQButton {
            id: eqBtn
            objectName: "speakerEQButton"
            width: parent.width
            height: 90 * scaleFactor
            active: root.eqActive
            enabled: active
            onBtnClicked: root.togglePage(AppState.GroupEQ)
        }
        DelayButton {
            id: delayBtn
            objectName: "delayBtn"
            width: parent.width
            height: 90 * scaleFactor
            active: root.delayActive
            enabled: active
            onBtnClicked: {
                if (appState.pageState !== AppState.GroupDelay)
                    appState.selectedChannel = null
                root.togglePage(AppState.GroupDelay)
            }
        }
    }

    Item {
        anchors.top: buttons.bottom
        anchors.topMargin: 8 * scaleFactor
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8 * scaleFactor
        anchors.left: parent.left
        anchors.right: parent.right

        SignalGainControl {
            id: fadermeter
            objectName: "fadermeter"
            groupType: root.groupType
            grpmodel: root.grpmodel
            speaker: root.speaker
            selectedModel: root.groupSelected ? root.grpmodel : root.speaker
            faderExternalValue: root.modelGain
            rmsLevelInternal1: root.speaker ? root.speaker.ampOut : (root.grpmodel ? root.grpmodel.rmsMeter : 0)
            isClipped: root.speaker ? root.speaker.ampOutClip : false
            onFaderNormInternalValChanged: {
                // Only a hand on the fader sets gain; reports move it too.
                if (!slider.pressed)
                    return
                if (root.groupType !== QmlEnums.None)
                    speakersModel.setGroupGain(root.groupType, faderNormInternalVal)
                else if (root.speaker)
                    speakersModel.setSpeakerGain(root.speaker, faderNormInternalVal)
            }
        }
    }

    Column {
        objectName: "latencyReadout"
        visible: false
        anchors.bottom: parent.bottom
        Text {
            text: "Latency: " + (latencyReporter && latencyReporter.medRoundTripMS !== undefined
                                 ? latencyReporter.medRoundTripMS : 0)
            textFormat: Text.PlainText
            color: "white"
        }
        Text {
            text: "Maximum: " + (latencyReporter && latencyReporter.maxRoundTripMS !== undefined
                                 ? latencyReporter.maxRoundTripMS : 0)
            textFormat: Text.PlainText
            color: "white"
        }
    }

    Connections {
        target: typeof onBoardingWizard !== "undefined" ? onBoardingWizard : null
        function onCurrentStepChanged(currentStep) {
            if (currentStep === "OB_MASTER_STRIP_EQ" && typeof onboardingBase !== "undefined")
                onboardingBase.hilitItem = eqBtn
        }
    }
}
