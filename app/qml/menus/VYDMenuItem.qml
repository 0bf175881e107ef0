import QtQuick 2.15
import QvControls 1.0

// One entry of a drop-down menu; a collapsed entry takes no room.
Rectangle {
    id: menuItem

    property string text
    property string shortcut
    property bool menuItemEnabled: true
    property bool isCollapsed: false
    readonly property bool isHovering: area.containsMouse

    signal triggered

    visible: !isCollapsed
    width: isCollapsed ? 0 : label.width + 6 * qResolution.visibleRatio
    height: isCollapsed ? 0 : label.font.pointSize * qResolution.pointToPixelRatio + 10 * qResolution.visibleRatio
    color: isHovering ? QmlColors.halfWhite : QmlColors.white

    Text {
        id: label
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: menuItem.text
        textFormat: Text.PlainText
        font.pointSize: fs12
        color: menuItem.menuItemEnabled ? "black" : QmlColors.gray100
    }

    MouseArea {
        id: area
        anchors.fill: parent
        z: zforemost
        hoverEnabled: true
        onClicked: {
            if (menuItem.menuItemEnabled)
                menuItem.triggered()
        }
    }
}
