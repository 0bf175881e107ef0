import QtQuick 2.15

// A draggable point of the equaliser and compressor graphs, numbered from 1.
Item {
    id: point

    property int touchPointID: -1
    property string labelText
    property alias touchPointLabelText: label.text
    property bool pressed: false

    Text {
        id: label
        anchors.fill: parent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: point.touchPointID < 0 ? "" : String(point.touchPointID + 1)
        textFormat: Text.PlainText
        font.pointSize: 16 * fontFactor
        fontSizeMode: Text.Fit
        color: point.pressed ? "white" : "#32B5E4"
    }
}
