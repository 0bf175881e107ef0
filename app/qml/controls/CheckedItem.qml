import QtQuick 2.15
import QvControls 1.0

// A list entry with its label at the right and a check circle to its left;
// the screen that owns it decides what a click changes.
Item {
    id: item

    property bool isChecked: false
    property bool btnVisible: true
    property string txt
    property color txtColor: "white"

    signal itemClicked

    // The circle and the whole label: the font grows with the screen faster
    // than a width given in scaled units.
    implicitWidth: (btnVisible ? circle.width + 8 * qResolution.visibleRatio : 0) + label.implicitWidth

    Text {
        id: label
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, parent.width - circle.width - 8 * qResolution.visibleRatio)
        text: item.txt
        textFormat: Text.PlainText
        color: item.txtColor
        font.pointSize: 16 * fontFactor
        elide: Text.ElideRight
    }

    Rectangle {
        id: circle
        visible: item.btnVisible
        anchors.right: label.left
        anchors.rightMargin: 8 * qResolution.visibleRatio
        anchors.verticalCenter: parent.verticalCenter
        width: 24 * qResolution.visibleRatio
        height: width
        radius: width / 2
        color: QmlColors.verydarkBlue
        border.width: 2 * qResolution.visibleRatio
        border.color: QmlColors.lightBlue

        Image {
            anchors.fill: parent
            anchors.margins: parent.border.width
            visible: item.isChecked
            source: "qrc:/View/images/checkmark.png"
            fillMode: Image.PreserveAspectFit
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: item.itemClicked()
    }
}
