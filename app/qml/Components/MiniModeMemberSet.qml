import QtQuick 2.15
import "../CustomControls"

// A group or a pair in the compact view: a header with the set's mute over
// one tile per member. A member's tile shows its own gain or send, its
// post-fader level and its own mute.
Item {
    id: set

    // A list of the members (role mixerChannel) with the set's mute.
    property QtObject members: null
    property alias header: header
    property alias separator: separator
    property alias mute: mute
    property alias memberRow: memberRow

    width: 5 * scaleFactor + memberRow.width
    height: 450 * scaleFactor

    Item {
        id: header
        width: parent.width
        height: 50 * scaleFactor

        ImageButton {
            id: mute
            objectName: "miniSetMute"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 35 * scaleFactor
            height: 35 * scaleFactor
            checked: set.members ? set.members.mute : false
            backgroundImage.source: checked ? "qrc:///Icons/MuteOFFIcon.png" : "qrc:///Icons/MuteONIcon.png"
            onClicked: set.members.mute = !set.members.mute
        }
    }

    Rectangle {
        id: separator
        anchors.top: header.bottom
        width: parent.width
        height: 2
    }

    Row {
        id: memberRow
        objectName: "miniMembers"
        anchors.top: separator.bottom
        anchors.topMargin: 3 * scaleFactor
        anchors.left: parent.left
        anchors.leftMargin: 5 * scaleFactor
        spacing: 5 * scaleFactor

        Repeater {
            model: set.members
            delegate: MiniModeChannelInfo {
                channel: mixerChannel
                muteFollowsAuxSend: false
                levelL: mixerChannel.vuPostFader
                colorCoding.color: mixerChannel.colorCoding
                channelInfoImgSrc.source: mixerChannel.imageSource
                channelNumber.text: "CH " + (mixerChannel.channelIndex + 1)
            }
        }
    }
}
