import QtQuick 2.15

// The settings of one effect type under its title; the rows edit fxModel.
Column {
    id: group

    property string title
    property var fxModel: null

    spacing: 4 * scaleFactor

    Text {
        width: parent.width
        height: 40 * scaleFactor
        verticalAlignment: Text.AlignVCenter
        text: group.title
        textFormat: Text.PlainText
        color: "white"
        font.pointSize: 18 * fontFactor
    }
}
