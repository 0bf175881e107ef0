import QtQuick 2.15

// A pill with two labelled halves; the highlight lies under the chosen one.
// Texts are sized in pixels so that they stay within their halves. A click
// only asks: the owner binds checked to its model and changes the model, so
// the pill always shows the model's state, also when something else changed it.
Item {
    id: toggle

    property bool checked: false
    property string textChecked: "ON"
    property string textUnChecked: "OFF"

    // For the owner, which turns the model's state over.
    signal clicked

    implicitWidth: 227 * scaleFactor
    implicitHeight: 45 * scaleFactor

    Rectangle {
        anchors.fill: parent
        radius: 40 * scaleFactor
        color: "white"
        opacity: 0.1
    }

    Rectangle {
        id: highlight
        width: toggle.width / 2 - 4
        height: toggle.height - 4
        anchors.verticalCenter: parent.verticalCenter
        x: toggle.checked ? 2 : toggle.width / 2 + 2
        radius: 40 * scaleFactor
        color: "#50E3C2"
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: -toggle.width / 4
        anchors.verticalCenter: parent.verticalCenter
        text: toggle.textChecked
        textFormat: Text.PlainText
        font.pixelSize: 20 * fontFactor
        color: toggle.checked ? "#171F2B" : "white"
        opacity: toggle.checked ? 1.0 : 0.6
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: toggle.width / 4
        anchors.verticalCenter: parent.verticalCenter
        text: toggle.textUnChecked
        textFormat: Text.PlainText
        font.pixelSize: 20 * fontFactor
        color: toggle.checked ? "white" : "#171F2B"
        opacity: toggle.checked ? 0.6 : 1.0
    }

    MouseArea {
        anchors.fill: parent
        onClicked: toggle.clicked()
    }
}
