import QtQuick 2.15

// One parameter of an effect in the channel's effect panel: its label, a
// slider writing the parameter paced while held, and the value as text.
Item {
    id: row

    property string label
    property var fxModel: null
    // The model's property this row edits.
    property string parameter
    // The value's text; the embedding group derives it from modelValue.
    property string valueText
    property alias slider: slider
    property alias paceInterval: slider.paceInterval
    readonly property real modelValue: fxModel && fxModel[parameter] !== undefined ? fxModel[parameter] : 0
    // A slot model says which of its values came from the mixer or the user;
    // until this one has, its zero is no setting ("*DIV*", "0%", "20Hz").
    readonly property bool known: !!fxModel
                                  && (fxModel.knownValues === undefined || fxModel.knownValues.indexOf(parameter) >= 0)

    objectName: parameter + "Row"
    width: parent ? parent.width : 0
    height: 50 * scaleFactor

    Text {
        id: caption
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 180 * scaleFactor
        text: row.label
        textFormat: Text.PlainText
        color: "#2E414F"
        font.pointSize: 14 * fontFactor
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    PacedFader {
        id: slider
        objectName: "parameterSlider"
        anchors.left: caption.right
        anchors.right: valueBox.left
        anchors.rightMargin: 15 * scaleFactor
        anchors.verticalCenter: parent.verticalCenter
        height: 30 * scaleFactor
        orientation: Qt.Horizontal
        stepSize: 0.01
        handleWidth: 30 * scaleFactor
        handleHeight: 30 * scaleFactor
        paceInterval: 20
        enableMultiTouch: false
        modelValue: row.modelValue
        onWrite: {
            if (row.fxModel && row.fxModel[row.parameter] !== undefined)
                row.fxModel[row.parameter] = value
        }
    }

    Rectangle {
        id: valueBox
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 90 * scaleFactor
        height: 36 * scaleFactor
        radius: 3 * scaleFactor
        color: "#2E363E"

        Text {
            objectName: "valueText"
            anchors.centerIn: parent
            text: row.known ? row.valueText : "–"
            textFormat: Text.PlainText
            color: "#32B5E4"
            font.pointSize: 14 * fontFactor
        }
    }
}
