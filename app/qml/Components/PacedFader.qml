import QtQuick 2.15
import "../CustomControls"

// A vertical channel fader, 0 to 1 in steps of 0.1, that follows its model
// value while not held and writes a held position paced (PacedWriter).
CustomSlider {
    id: fader

    // The model's value; the fader shows it whenever it is not held.
    property real modelValue: 0
    property alias paceInterval: writer.interval
    property alias pacer: writer

    // Writes value to the model.
    signal write(real value)

    orientation: Qt.Vertical
    from: 0
    to: 1
    stepSize: 0.1
    handleWidth: 40 * scaleFactor
    handleHeight: 40 * scaleFactor

    Component.onCompleted: value = modelValue
    onModelValueChanged: {
        if (!pressed)
            value = modelValue
    }
    // The writer is told in this order, so that a release writes the held
    // position before the fader shows the model again.
    onValueChanged: {
        if (!pressed)
            return
        writer.position = value
        writer.moved()
    }
    onPressedChanged: {
        writer.position = value
        writer.pressed = pressed
        if (!pressed)
            value = modelValue
    }

    PacedWriter {
        id: writer
        objectName: "paceTimer"
        interval: 50
        whilePressedOnly: true
        onWrite: fader.write(value)
    }
}
