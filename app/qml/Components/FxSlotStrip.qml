import QtQuick 2.15
import "../CustomControls"

// One effect slot in a channel's effect panel: the slot's effect name as its
// selection button, and the channel's send level and send mute to the slot.
// The four strips differ only in the slot and the channel's send properties.
Rectangle {
    id: strip

    property int slot: 0
    // The slot's effect model; null until the mixer has reported its type.
    property var fxModel: null
    // Until then the strip names the effect its send is for.
    readonly property string slotName: ["Reverb", "Delay", "Chorus", "Room"][slot]
    property var mixerChModel: null
    // Names of the channel's send level and send mute to this slot.
    property string levelProperty
    property string muteProperty
    property bool selected: false
    readonly property alias checked: slotButton.checked
    property alias slotButton: slotButton
    property alias muteButton: muteButton
    property alias sendSlider: sendSlider
    property alias paceInterval: sendSlider.paceInterval

    readonly property bool muted: mixerChModel ? !!mixerChModel[muteProperty] : false
    property bool ready: false

    // Asks the panel to select this slot.
    signal selectRequested(int slot)

    width: 84 * scaleFactor
    height: parent ? parent.height : 0
    color: "#040F18"
    border.width: checked ? 1 : 0
    border.color: checked ? "#095571" : "transparent"
    opacity: checked ? 1 : 0.3
    radius: 5 * scaleFactor

    // Every change of the send mute, also one the mixer reported, brings the
    // slot forward.
    onMutedChanged: {
        if (ready && !selected)
            selectRequested(slot)
    }
    Component.onCompleted: ready = true

    ImageButton {
        id: slotButton
        objectName: "slotButton"
        anchors.top: parent.top
        anchors.topMargin: 8 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 12 * scaleFactor
        height: 40 * scaleFactor
        checked: strip.selected
        text: strip.fxModel ? strip.fxModel.name : strip.slotName
        backgroundRect.radius: 5 * scaleFactor
        backgroundRect.color: checked ? "#095571" : "#082037"
        backgroundRect.border.width: checked ? 0 : 1
        backgroundRect.border.color: "#657280"
        buttonText.color: checked ? "#FFFFFF" : "#657280"
        buttonText.font.pointSize: 13 * fontFactor
        onClicked: strip.selectRequested(strip.slot)
    }

    ImageButton {
        id: muteButton
        objectName: "muteButton"
        anchors.top: slotButton.bottom
        anchors.topMargin: 10 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40 * scaleFactor
        height: 40 * scaleFactor
        checked: strip.muted
        backgroundImage.source: checked ? "qrc:///Icons/MuteOFFIcon.png" : "qrc:///Icons/MuteONIcon.png"
        onClicked: {
            if (strip.mixerChModel)
                strip.mixerChModel[strip.muteProperty] = !strip.muted
            if (!strip.selected)
                strip.selectRequested(strip.slot)
        }
    }

    PacedFader {
        id: sendSlider
        objectName: "sendSlider"
        anchors.top: muteButton.bottom
        anchors.topMargin: 15 * scaleFactor
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 15 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40 * scaleFactor
        paceInterval: 20
        enableMultiTouch: false
        modelValue: strip.mixerChModel ? strip.mixerChModel[strip.levelProperty] || 0 : 0
        onWrite: {
            if (strip.mixerChModel)
                strip.mixerChModel[strip.levelProperty] = value
        }
        onPressedChanged: {
            if (pressed)
                strip.selectRequested(strip.slot)
        }
    }
}
