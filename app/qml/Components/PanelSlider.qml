import QtQuick 2.15
import "../CustomControls"

// A slider of the equaliser and dynamics pages with its label and value box:
// a horizontal one has its label above and the box to its right, a vertical
// one the box above and the label below. The owner sets the value while the
// slider is not held and writes the model while it is: on every change, or
// through `send` (every interval while held, or once an interval after a
// change), as the page needs.
Item {
    id: control

    property alias value: slider.value
    property alias position: slider.position
    property alias pressed: slider.pressed
    property alias orientation: slider.orientation
    property alias handleColor: slider.handleColor
    property alias label: labelText.text
    property alias text: box.text
    property alias box: box
    readonly property bool horizontal: orientation === Qt.Horizontal
    readonly property real labelHeight: labelText.height
    property real boxWidth: 100 * scaleFactor
    property real boxGap: 25 * scaleFactor
    property real labelGap: 15 * scaleFactor
    // 0: the owner writes on every change.
    property int sendInterval: 0
    property bool sendRepeats: false

    signal send
    signal mouseReleased

    width: horizontal ? parent.width : 40 * scaleFactor
    height: horizontal ? 40 * scaleFactor : parent.height

    onValueChanged: {
        if (pressed && sendInterval > 0 && !sendRepeats && !sendTimer.running)
            sendTimer.start()
    }

    Timer {
        id: sendTimer
        objectName: "sendTimer"
        interval: control.sendInterval
        repeat: control.sendRepeats
        running: control.sendRepeats && control.sendInterval > 0 && control.pressed
        onTriggered: control.send()
    }

    CustomSlider {
        id: slider
        objectName: "slider"
        anchors.fill: parent
        from: 0
        to: 1
        stepSize: 0.1
        orientation: Qt.Horizontal
        onMouseReleased: control.mouseReleased()
    }

    ValueDisplay {
        id: box
        objectName: "box"
        width: control.boxWidth
        x: control.horizontal ? control.width + control.boxGap : (control.width - width) / 2
        y: control.horizontal ? (control.height - height) / 2 : -height - 10 * scaleFactor
    }

    Text {
        id: labelText
        textFormat: Text.PlainText
        x: control.horizontal ? 0 : (control.width - width) / 2
        y: control.horizontal ? -height - control.labelGap : control.height + 10 * scaleFactor
        color: "#2E414F"
        font.pointSize: 16 * fontFactor
    }
}
