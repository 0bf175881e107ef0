import QtQuick 2.15
import QvControls 1.0

// The loudspeaker page's matching and settings prompts, with the modal mask
// they share: "Open Show" once per venue while automatic matching is
// possible (and again when a placed loudspeaker comes back before it was
// answered), the single and multiple match confirmations, and whether a
// placed loudspeaker inherits its group's settings. Fills the page.
Item {
    id: prompts

    // The page's mask, or this item's own.
    property Item mask: ownMask
    property bool isHandled: false
    property bool isWaiting: false
    readonly property alias pushpull1: pushpull1
    readonly property alias pushpullsingle: pushpullsingle
    readonly property alias pushpullmultiple: pushpullmultiple
    readonly property alias pushpullclear: pushpullclear
    readonly property bool anyOpen: pushpull1.visible || pushpullsingle.visible || pushpullmultiple.visible
                                    || pushpullclear.visible

    // What each button of a match confirmation does with the settings.
    function directionOf(units, owners) {
        return "OK: this system's saved settings (delay, EQ, tuning, polarity, gain and mute) are sent to the "
                + units + ".\nLEAVE CURRENT SETTINGS: the " + owners
                + " own settings are kept and replace the ones saved in this system."
    }

    function maybeShowDialog() {
        if (isHandled || !speakersModel.canAutomatch || pushpull1.visible)
            return
        if (mask.visible) {
            isWaiting = true
            return
        }
        isHandled = true
        pushpull1.visible = true
    }

    anchors.fill: parent
    // The page is made when it is first shown, which may be long after
    // matching became possible.
    Component.onCompleted: maybeShowDialog()
    onAnyOpenChanged: {
        mask.visible = anyOpen
        // Asked again once this change has settled, as opening changes anyOpen.
        if (!anyOpen && isWaiting) {
            isWaiting = false
            Qt.callLater(maybeShowDialog)
        }
    }

    Rectangle {
        id: ownMask
        objectName: "disableMask"
        anchors.fill: parent
        color: "black"
        opacity: 0.6
        visible: false
        MouseArea {
            anchors.fill: parent
        }
    }

    Connections {
        target: speakersModel
        function onCanAutomatchChanged() {
            prompts.maybeShowDialog()
        }
        function onAnswerNeeded() {
            prompts.isHandled = false
            prompts.maybeShowDialog()
        }
        function onPushGroupSpeaker(group, speaker, justClearingSpeaker) {
            pushpullclear.prompt = justClearingSpeaker ? "be cleared" : "inherit the group settings"
            pushpullclear.group = group
            pushpullclear.speaker = speaker
            if (!pushpullclear.doNotShowAgain)
                pushpullclear.open()
        }
    }
    Connections {
        target: fileService
        function onVenueChanged() {
            prompts.isHandled = false
            prompts.maybeShowDialog()
        }
    }

    PushPull1 {
        id: pushpull1
        objectName: "pushpull1"
        anchors.centerIn: parent
        width: parent.width * 0.6
        height: parent.height * 0.45
        z: 1
        onVisibleChanged: {
            if (visible)
                speakersModel.matchMode = SpeakersModeModel.Unknown
        }
        onAutomatch: pushpullmultiple.open()
    }

    PushPull2 {
        id: pushpullsingle
        objectName: "pushpullsingle"
        height: prompts.height / 3
        width: prompts.width / 1.5
        x: (prompts.width - width) / 2
        y: (prompts.height - height) / 2
        prompt: "be changed"
        direction: prompts.directionOf("loudspeaker", "loudspeaker's")
        chkBtn.visible: false
        onUpdateSVs: {
            if (speakersModel.selectedSpeaker && speakerId !== "")
                speakersModel.matchSpeaker(speakersModel.selectedSpeaker, speakerId, doPush)
        }
    }

    PushPull2 {
        id: pushpullmultiple
        objectName: "pushpullmultiple"
        height: prompts.height / 3
        width: prompts.width / 1.5
        x: (prompts.width - width) / 2
        y: (prompts.height - height) / 2
        prompt: "be changed"
        direction: prompts.directionOf("loudspeakers", "loudspeakers'")
        chkBtn.visible: false
        onUpdateSVs: {
            speakersModel.matchMode = doPush ? SpeakersModeModel.Push : SpeakersModeModel.Pull
            speakersModel.doAutomatch(speakersModel.matchMode === SpeakersModeModel.Push)
        }
    }

    PushPull2 {
        id: pushpullclear
        objectName: "pushpullclear"

        property var group: null
        property var speaker: null

        height: 350 * scaleFactor
        width: Math.min(1050 * scaleFactor, prompts.width)
        // Centred across the page, as the other prompts are: at a fifth of
        // the width it ran against the page's right edge.
        x: (prompts.width - width) / 2
        y: Math.max(0, Math.min(prompts.height - height, prompts.height * 0.45))
        onUpdateSVs: {
            if (speaker) {
                if (doPush) {
                    if (group)
                        group.pushGroupData(speaker)
                    else
                        speaker.reset()
                    speakersModel.sendOnRunShow(speaker)
                    if (speakersModel.editSpeakers) {
                        // Out of edit mode and back, so the settings reach the
                        // loudspeaker at once.
                        speakersModel.refreshSpeakerSetting(false)
                        speakersModel.editSpeakers = true
                    }
                } else {
                    speakersModel.receiveOnRunShow(speaker)
                }
            }
            group = null
            speaker = null
        }
    }
}
