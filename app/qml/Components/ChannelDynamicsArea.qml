import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../CustomControls"

// The wide part of a strip's dynamics view: the channel preset button and the
// EQ, DYNAMICS and FX pages of the channel.
Rectangle {
    id: area

    property var mixerChModel: null
    property bool expanded: false
    property string presetName
    property bool presetListOpen: false
    property alias tabBar: tabBar
    property alias presetButton: presetButton

    signal collapse
    signal presetButtonClicked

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
            MixerPEQPanel {
                objectName: "mixerEqPanel"
                anchors.fill: parent
                mixerChModel: area.mixerChModel
                expanded: area.expanded
            }
        }

        Item {
            CompressorPanel {
                objectName: "mixerCompressorPanel"
                anchors.fill: parent
                mixerChModel: area.mixerChModel
                expanded: area.expanded
            }
        }

        Item {
            MixerFxPanel {
                objectName: "mixerFxPanel"
                anchors.fill: parent
                mixerChModel: area.mixerChModel
                expanded: area.expanded
            }
        }
    }
}
