import QtQuick 2.15

// Stands where a screen of a later part of the application will be: a flat
// panel naming it, so the scene around it can be run and looked at.
Rectangle {
    property string screenName

    color: "#0b2a4a"
    border.color: "#276580"
    border.width: 2
    radius: 8

    Text {
        anchors.centerIn: parent
        width: parent.width - 20
        horizontalAlignment: Text.AlignHCenter
        text: parent.screenName
        color: "#4dc9ff"
        font.pointSize: 14 * fontFactor
        wrapMode: Text.Wrap
    }
}
