import QtQuick 2.15

// A delay's tempo: the caption "BPM" and the value box, with a dash until
// the mixer reports a tempo or a tap sets one.
Item {
    id: readout

    // The delay of a channel slot (its FxModel).
    property QtObject fxModel: null
    // The model's tempo property, from its parameters.
    property string tempoParameter

    height: 50 * scaleFactor

    Text {
        id: caption
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 180 * scaleFactor
        text: "BPM"
        color: "#2E414F"
        font.pointSize: 14 * fontFactor
    }

    Rectangle {
        anchors.left: caption.right
        anchors.verticalCenter: parent.verticalCenter
        width: 100 * scaleFactor
        height: 36 * scaleFactor
        radius: 3 * scaleFactor
        color: "#2E363E"

        Text {
            objectName: "bpmText"
            anchors.centerIn: parent
            readonly property var fx: readout.fxModel
            readonly property bool known: !!fx && readout.tempoParameter.length > 0 && fx[readout.tempoParameter] !== undefined
                                          && (fx.knownValues === undefined
                                              || fx.knownValues.indexOf(readout.tempoParameter) >= 0)
            text: known ? fx[readout.tempoParameter] : "–"
            textFormat: Text.PlainText
            color: "#32B5E4"
            font.pointSize: 14 * fontFactor
        }
    }
}
