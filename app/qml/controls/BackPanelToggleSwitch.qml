import QtQuick 2.15
import "../CustomControls"

// A back-panel switch of the earlier settings flyout: a title, and the off
// and on texts either side of a check box. A click only reports (check);
// the owner sets checked.
Item {
    id: root

    property string title
    property string offText
    property string onText
    property bool checked: false

    signal check

    implicitWidth: 220 * scaleFactor
    implicitHeight: 60 * scaleFactor

    Text {
        id: caption
        objectName: "switchTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.title
        textFormat: Text.PlainText
        color: "white"
        font.pointSize: 11 * fontFactor
        font.bold: true
    }
    Row {
        anchors.top: caption.bottom
        anchors.topMargin: 6 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8 * scaleFactor
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.offText
            textFormat: Text.PlainText
            color: root.checked ? "#9B9B9B" : "white"
            font.pointSize: 10 * fontFactor
        }
        CustomCheckBox {
            objectName: "switchBox"
            anchors.verticalCenter: parent.verticalCenter
            isChecked: root.checked
            onCheckClicked: root.check()
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.onText
            textFormat: Text.PlainText
            color: root.checked ? "white" : "#9B9B9B"
            font.pointSize: 10 * fontFactor
        }
    }
}
