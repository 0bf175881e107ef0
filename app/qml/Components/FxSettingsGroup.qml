import QtQuick 2.15

// The settings of one effect type under its title; the rows edit fxModel.
Column {
    id: group

    property string title
    property var fxModel: null
    // The model's parameters, by property name, in the order of the rows.
    readonly property var parameters: fxModel && fxModel.parameters ? fxModel.parameters : []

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
