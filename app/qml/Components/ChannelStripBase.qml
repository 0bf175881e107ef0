import QtQuick 2.15
import ChannelInfo 1.0

// The frame of every strip of the mixer's channel list: its width and fill
// follow the strip's view, and an empty strip invites an instrument drop.
Rectangle {
    id: base

    property bool expanded: false
    property bool isEmptyStrip: channelView === ChannelInfo.EmptyView
    property string channelNumberText: "CH "
    property int channelView: ChannelInfo.EmptyView
    property bool dragDropHighlight: false
    property real expandedWidth: 277 * scaleFactor

    height: 600 * scaleFactor
    radius: 20
    border.color: "#3a6969"
    border.width: 0
    color: "transparent"
    state: "EMPTY"

    states: [
        State {
            name: "EMPTY"
            when: base.channelView === ChannelInfo.EmptyView
            PropertyChanges { target: base; width: 110 * scaleFactor; color: "transparent"; dragDropHighlight: false }
        },
        State {
            name: "NORMAL"
            when: base.channelView === ChannelInfo.NormalView
            PropertyChanges { target: base; width: 137 * scaleFactor; color: Qt.rgba(0, 0, 0, 0.4); dragDropHighlight: false }
        },
        State {
            name: "EXPANDED"
            when: base.channelView === ChannelInfo.ExpandedView
            PropertyChanges {
                target: base
                width: base.expandedWidth
                border.width: 1
                color: Qt.rgba(0, 0, 0, 0.4)
                dragDropHighlight: false
            }
        },
        State {
            name: "DYNAMICS"
            when: base.channelView === ChannelInfo.DynamicView
            PropertyChanges { target: base; width: 1064 * scaleFactor; color: Qt.rgba(0, 0, 0, 0.4); dragDropHighlight: false }
        }
    ]

    Item {
        id: emptyLook
        objectName: "emptyLook"
        anchors.fill: parent
        visible: base.isEmptyStrip && !base.dragDropHighlight

        Image {
            anchors.fill: parent
            source: "qrc:///Icons/EmptyStrip.png"
            fillMode: Image.Stretch
        }

        Column {
            anchors.centerIn: parent
            spacing: 20 * scaleFactor

            Image {
                width: 102 * scaleFactor
                height: 102 * scaleFactor
                source: "qrc:///Icons/EmptyStripTextBackground.png"

                Text {
                    anchors.fill: parent
                    anchors.margins: 8 * scaleFactor
                    text: "Drag your Instrument here"
                    color: "#657280"
                    font.pointSize: 16 * fontFactor
                    // Whole words, smaller where a word would not fit the box.
                    wrapMode: Text.WordWrap
                    fontSizeMode: Text.Fit
                    minimumPointSize: 8
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 57 * scaleFactor
                height: 25 * scaleFactor

                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    border.color: "#657280"
                    opacity: 0.3
                }

                Text {
                    objectName: "emptyChannelNumber"
                    anchors.centerIn: parent
                    text: base.channelNumberText
                    textFormat: Text.PlainText
                    color: "white"
                    font.pointSize: 14 * fontFactor
                }
            }
        }
    }
}
