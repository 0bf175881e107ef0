import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import FXChannel 1.0
import PEQGraphItem 1.0
import "../CustomControls"

// The wide part of an effect return's dynamics view: the channel preset
// button and the return's EQ, DYNAMICS and FX pages. The FX page holds the
// settings of the slot's effect and is made anew whenever the effect changes.
Rectangle {
    id: area

    // The effect return (a GlobalFXModel).
    property QtObject fxChannel: null
    property bool expanded: false
    property string presetName
    property bool presetListOpen: false
    property alias tabBar: tabBar
    property alias presetButton: presetButton
    readonly property Item fxSettings: settingsLoader.item

    signal collapse
    signal presetButtonClicked

    function settingsFor(type) {
        switch (type) {
        case FXChannel.FXReverb:
            return reverbSettings
        case FXChannel.FXDelay:
            return delaySettings
        case FXChannel.FXChorus:
            return chorusSettings
        case FXChannel.FXRoom:
            return roomSettings
        default:
            return null
        }
    }

    color: "black"
    radius: 20

    StripPresetButton {
        id: presetButton
        objectName: "presetButton"
        x: 20 * scaleFactor
        y: 10 * scaleFactor
        text: area.presetName
        listOpen: area.presetListOpen
        onClicked: area.presetButtonClicked()
    }

    ImageButton {
        objectName: "collapseButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 10 * scaleFactor
        width: 30 * scaleFactor
        height: 30 * scaleFactor
        backgroundImage.source: "qrc:///Icons/Icon_Collapse.png"
        onClicked: area.collapse()
    }

    StripTabBar {
        id: tabBar
        anchors.top: presetButton.bottom
        anchors.topMargin: 10 * scaleFactor
        anchors.left: parent.left
        anchors.leftMargin: 20 * scaleFactor
    }

    StackLayout {
        anchors.top: tabBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10 * scaleFactor
        currentIndex: tabBar.currentIndex

        Item {
            // A return has four peaking bands and a high-pass, on every mixer.
            MixerPEQPanel {
                anchors.fill: parent
                mixerChModel: area.fxChannel
                expanded: area.expanded
                peq.bandCount: 5
                peq.bandFilters: [PEQGraphItem.Peaking, PEQGraphItem.Peaking, PEQGraphItem.Peaking,
                                  PEQGraphItem.Peaking, PEQGraphItem.HighPass2]
                peq.selectBandColors: ["#32B4E3", "#32B4E3", "#32B4E3", "#32B4E3", "#32B4E3"]
                deEsser.visible: false
                lpf.visible: false
            }
        }

        Item {
            GlobalFxDynamics {
                anchors.fill: parent
                mixerChModel: area.fxChannel
            }
        }

        Loader {
            id: settingsLoader
            objectName: "fxSettingsLoader"
            sourceComponent: area.fxChannel ? area.settingsFor(area.fxChannel.fxType) : null
        }
    }

    Component {
        id: reverbSettings
        ReverbGlobalSettings { fxChannel: area.fxChannel }
    }
    Component {
        id: delaySettings
        DelayGlobalSettings { fxChannel: area.fxChannel }
    }
    Component {
        id: chorusSettings
        ChorusGlobalSettings { fxChannel: area.fxChannel }
    }
    Component {
        id: roomSettings
        RoomGlobalSettings { fxChannel: area.fxChannel }
    }
}
