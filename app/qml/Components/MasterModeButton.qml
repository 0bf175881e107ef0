import QtQuick 2.15

// One of the master panel's MIX and AUX buttons.
Rectangle {
    id: button

    property alias text: label.text
    property bool checked: false

    signal clicked

    width: 56 * scaleFactor
    height: 53 * scaleFactor
    color: checked ? "#113337" : "#13202b"

    Text {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        color: button.checked ? "#FFFFFF" : "#A9A9A9"
        font.pointSize: 14 * fontFactor
    }

    MouseArea {
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
