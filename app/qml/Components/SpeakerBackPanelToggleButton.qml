import QtQuick 2.15
import "../CustomControls"

// One back-panel switch: its name on top, the off and on texts either side.
Rectangle {
    id: root

    property string toggleHeaderText
    property string toggleOffText
    property string toggleOnText
    property color colorChecked: "#33B5E5"
    property color colorUnchecked: "#33B5E5"
    property real rowSpacing: 10 * scaleFactor
    property real rowMargin: 10 * scaleFactor
    property alias checked: toggleButton.checked
    readonly property alias toggleButton: toggleButton

    color: "#192835"
    radius: 8 * scaleFactor
    implicitWidth: 260 * scaleFactor
    implicitHeight: 90 * scaleFactor

    Text {
        id: header
        objectName: "toggleHeader"
        anchors.top: parent.top
        anchors.topMargin: root.rowMargin
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.toggleHeaderText
        textFormat: Text.PlainText
        color: "white"
        font.pointSize: 12 * fontFactor
        font.bold: true
    }

    Row {
        anchors.top: header.bottom
        anchors.topMargin: root.rowMargin
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: root.rowSpacing

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.toggleOffText
            textFormat: Text.PlainText
            color: root.checked ? "#9B9B9B" : "white"
            font.pointSize: 10 * fontFactor
        }
        ToggleButton {
            id: toggleButton
            objectName: "toggleButton"
            width: 80 * scaleFactor
            height: 32 * scaleFactor
            textChecked: ""
            textUnChecked: ""
            colorChecked: root.colorChecked
            colorUnChecked: root.colorUnchecked
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.toggleOnText
            textFormat: Text.PlainText
            color: root.checked ? "white" : "#9B9B9B"
            font.pointSize: 10 * fontFactor
        }
    }
}
