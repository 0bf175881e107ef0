import QtQuick 2.15
import QvControls 1.0
import "../Components"

// The strip list of an earlier layout: one input strip per row of the mixer
// model at a fixed share of the width, a gap opened where a dragged strip
// would land and a frame around the strip it would be grouped with.
ListView {
    id: scrollView
    objectName: "scrollView"

    // The row before which a dragged strip would land; -1 for none.
    property int hoverSlotIndex: -1
    // The row a dragged strip would be grouped with; -1 for none.
    property int hoverChannelIndex: -1

    orientation: ListView.Horizontal
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: mixerModel

    delegate: Rectangle {
        id: slot
        objectName: "qmlMixerChannelRectangle"

        readonly property Item strip: strip

        color: "transparent"
        height: scrollView.height * 0.98
        width: scrollView.width * (mixerModel.editMixer ? 0.143 : 0.125)

        ChannelStrip {
            id: strip
            x: index === scrollView.hoverSlotIndex ? slot.width / 3 : 0
            width: slot.width
            height: slot.height
            channel: mixerChannel
        }

        Rectangle {
            objectName: "groupHoverMarker"
            anchors.fill: parent
            color: "transparent"
            border.color: QmlColors.cyan
            border.width: 2 * scaleFactor
            visible: index === scrollView.hoverChannelIndex
        }
    }
}
