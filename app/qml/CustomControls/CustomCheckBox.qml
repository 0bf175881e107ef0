import QtQuick 2.15
import QvControls 1.0

// A check circle with a label to its right. A click only reports; the screen
// sets isChecked.
Item {
    id: checkBox

    property bool isChecked: false
    property bool btnVisible: true
    property string txt
    property color txtColor: "white"
    property color backgroundColor: QmlColors.verydarkBlue
    property color borderColor: QmlColors.lightBlue
    property string path: "qrc:///Icons/CheckMark_white.png"
    property real impHt: 24 * qResolution.visibleRatio
    property real impWd: 24 * qResolution.visibleRatio
    property alias bgCheckBx: circle
    property alias checkText: label

    signal checkClicked

    implicitWidth: circle.width + 8 * qResolution.visibleRatio + label.implicitWidth
    implicitHeight: impHt

    Rectangle {
        id: circle
        visible: checkBox.btnVisible
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: checkBox.impWd
        height: checkBox.impHt
        radius: width / 2
        color: checkBox.backgroundColor
        border.width: 2 * qResolution.visibleRatio
        border.color: checkBox.borderColor

        Image {
            anchors.fill: parent
            anchors.margins: parent.border.width
            visible: checkBox.isChecked
            source: checkBox.path
            fillMode: Image.PreserveAspectFit
        }
    }

    Text {
        id: label
        anchors.left: circle.right
        anchors.leftMargin: 8 * qResolution.visibleRatio
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: checkBox.txt
        textFormat: Text.PlainText
        color: checkBox.txtColor
        font.pointSize: 16 * fontFactor
        elide: Text.ElideRight
    }

    MouseArea {
        anchors.fill: parent
        onClicked: checkBox.checkClicked()
    }
}
