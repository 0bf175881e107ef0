import QtQuick 2.15

// Whether a send is taken before or after the fader.
Rectangle {
    id: root

    property bool isPost: false

    signal toggled(bool post)

    implicitWidth: 60 * scaleFactor
    implicitHeight: 26 * scaleFactor
    radius: 4 * scaleFactor
    color: isPost ? "#095571" : "#373A3C"

    Text {
        objectName: "prePostText"
        anchors.centerIn: parent
        text: root.isPost ? "POST" : "PRE"
        textFormat: Text.PlainText
        color: "white"
        font.pointSize: 10 * fontFactor
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.toggled(!root.isPost)
    }
}
