import QtQuick 2.15
import "../CustomControls"

// One member of a collapsed group: its number and a horizontal level bar.
Item {
    property alias text: label.text
    property alias meter: meter

    width: parent ? parent.width : 0
    height: 17 * scaleFactor

    ChannelLabel {
        id: label
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
    }

    Meter {
        id: meter
        anchors.left: label.right
        anchors.leftMargin: 5 * scaleFactor
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - label.width - 10 * scaleFactor
        height: 10 * scaleFactor
        orientation: Qt.Horizontal
    }
}
