import QtQuick 2.15
import "../controls"
import "../CustomControls"

// The earlier form of the back-panel settings: the selected loudspeaker's
// switches, asking before the 50/50 mix.
Rectangle {
    id: root

    property var speaker: speakersModel.selectedSpeaker
    readonly property bool isSub: speaker !== null && speaker.isSub()
    readonly property bool fullRange2: speaker !== null && speaker.isFullRange2()
    readonly property alias mixWarning: mixWarning

    component FlyoutSwitch: BackPanelToggleSwitch {
        property string prop
        property bool inverted: false
        checked: root.speaker !== null && root.speaker[prop] === !inverted
        onCheck: {
            if (root.speaker)
                root.speaker[prop] = inverted ? checked : !checked
        }
    }

    color: "#071623"
    radius: 10 * scaleFactor
    implicitWidth: 480 * scaleFactor
    implicitHeight: 420 * scaleFactor

    Grid {
        anchors.centerIn: parent
        columns: 2
        spacing: 16 * scaleFactor

        FlyoutSwitch {
            objectName: "flyoutTuning"
            prop: "tuning"
            title: "TUNING"
            offText: root.fullRange2 ? "MAIN" : "NORMAL"
            onText: root.fullRange2 ? "MONITOR" : "BOOST"
        }
        BackPanelToggleSwitch {
            objectName: "flyoutMix"
            title: "MIX"
            offText: "TRUE"
            onText: "50/50"
            checked: root.speaker !== null && root.speaker.mix
            onCheck: {
                if (!root.speaker)
                    return
                // 50/50 may raise the gain a lot: ask first.
                if (root.speaker.mix)
                    root.speaker.mix = false
                else
                    mixWarning.open()
            }
        }
        FlyoutSwitch {
            objectName: "flyoutFrontLed"
            prop: "frontLedOn"
            title: "FRONT LED"
            offText: "OFF"
            onText: "ON"
        }
        FlyoutSwitch {
            objectName: "flyoutSubFilter"
            prop: "crossoverBypass"
            inverted: true
            title: "SUB FILTER"
            offText: "OFF"
            onText: "ON"
        }
        FlyoutSwitch {
            objectName: "flyoutPolarity"
            visible: root.isSub
            prop: "polarity"
            title: "POLARITY"
            offText: "NORMAL"
            onText: "FLIPPED"
        }
        FlyoutSwitch {
            objectName: "flyoutHiPass"
            visible: root.isSub
            prop: "thruHighpass"
            title: "HI PASS"
            offText: "OFF"
            onText: "ON"
        }
    }

    PopupBase {
        id: mixWarning
        objectName: "mixWarning"
        parent: root
        text: "WARNING!\n\nSwitching to 50/50 mode may significantly increase the gain.\nDo you wish to continue?"
        Connections {
            target: mixWarning.okButton
            function onClicked() {
                if (root.speaker)
                    root.speaker.mix = true
            }
        }
    }
}
