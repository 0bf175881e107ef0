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

    Rectangle {
        id: presetButton
        objectName: "presetButton"
        x: 20 * scaleFactor
        y: 10 * scaleFactor
        width: 200 * scaleFactor
        height: 40 * scaleFactor
        color: "#071c28"
        radius: 5

        Text {
            anchors.left: parent.left
            anchors.leftMargin: 10 * scaleFactor
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 40 * scaleFactor
            text: area.presetName
            color: "#9B9B9B"
            font.pointSize: 16 * fontFactor
            elide: Text.ElideRight
        }

        Image {
            anchors.right: parent.right
            anchors.rightMargin: 10 * scaleFactor
            anchors.verticalCenter: parent.verticalCenter
            width: 16 * scaleFactor
            height: 10 * scaleFactor
            source: "qrc:///Icons/Path.png"
            rotation: area.presetListOpen ? 180 : 0
        }

        MouseArea {
            anchors.fill: parent
            onClicked: area.presetButtonClicked()
        }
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

    TabBar {
        id: tabBar
        objectName: "dynamicsTabs"
        anchors.top: presetButton.bottom
        anchors.topMargin: 10 * scaleFactor
        anchors.left: parent.left
        anchors.leftMargin: 20 * scaleFactor
        background: Item {}

        Repeater {
            model: ["EQ", "DYNAMICS", "FX"]
            TabButton {
                width: Math.max(80 * scaleFactor, implicitWidth)
                height: 61 * scaleFactor
                background: Item {}
                contentItem: Text {
                    text: modelData
                    color: tabBar.currentIndex === index ? "white" : "#657280"
                    font.pointSize: 18 * fontFactor
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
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
                anchors.fill: parent
                mixerChModel: area.mixerChModel
                expanded: area.expanded
            }
        }

        Item {
            CompressorPanel {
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
