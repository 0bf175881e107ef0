import QtQuick 2.15

// A mixer group in the channel list: its master strip, and when expanded the
// member strips beside it.
Item {
    id: groupStrip

    property bool expanded: false
    property alias groupMaster: groupMaster
    property alias memberList: memberList

    height: parent ? parent.height : 600 * scaleFactor
    width: groupMaster.width + (expanded ? memberList.contentWidth + 10 * scaleFactor : 0) + 10 * scaleFactor

    GroupMaster {
        id: groupMaster
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        expanded: groupStrip.expanded
    }

    Image {
        visible: !groupStrip.expanded
        anchors.left: groupMaster.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 10 * scaleFactor
        source: "qrc:///Icons/Icon_Group_Strip.png"
        fillMode: Image.Stretch
    }

    Image {
        objectName: "groupExpander"
        anchors.right: groupMaster.right
        anchors.top: groupMaster.top
        anchors.margins: 8 * scaleFactor
        width: 30 * scaleFactor
        height: 30 * scaleFactor
        source: groupStrip.expanded ? "qrc:///Icons/Icon_CollapseGrp.png" : "qrc:///Icons/Icon_ExpandGrp.png"
        MouseArea {
            anchors.fill: parent
            onClicked: groupStrip.expanded = !groupStrip.expanded
        }
    }

    ListView {
        id: memberList
        objectName: "groupMembers"
        visible: groupStrip.expanded
        anchors.left: groupMaster.right
        anchors.leftMargin: 10 * scaleFactor
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: contentWidth
        orientation: ListView.Horizontal
        interactive: false
        spacing: 10 * scaleFactor
        model: groupStrip.expanded ? groupModel : null
        delegate: ChannelDelegate {
            id: member
            height: memberList.height

            // A member moved by hand changes its share of the group.
            Connections {
                target: member.chControl.fader
                function onValueChanged() {
                    if (member.chControl.fader.pressed && !groupMaster.faderPressed)
                        groupModel.recalculateGRatio()
                }
            }
        }
    }
}
