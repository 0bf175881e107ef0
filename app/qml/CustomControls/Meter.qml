import QtQuick 2.15

// A level bar with a clip lamp that stays red for a while after each clip.
Item {
    id: meter

    property real meterwidth: 5 * scaleFactor
    property real level: 0
    property real maxLevel: 1
    property real minLevel: 0
    property bool isBypassed: false
    property int orientation: Qt.Vertical
    // How long the lamp holds red after a clip.
    property int clipHoldInterval: 3000
    readonly property bool clipped: lamp.clipped

    readonly property bool vertical: orientation === Qt.Vertical
    readonly property real lampLength: 5 * scaleFactor
    readonly property real gap: 5 * scaleFactor

    implicitWidth: vertical ? 15 * scaleFactor : 200 * scaleFactor
    implicitHeight: vertical ? 200 * scaleFactor : 10 * scaleFactor

    onLevelChanged: {
        if (level >= 1) {
            lamp.clipped = true
            clipTimer.restart()
        }
    }

    Timer {
        id: clipTimer
        objectName: "clipTimer"
        interval: meter.clipHoldInterval
        onTriggered: {
            if (meter.level < 1)
                lamp.clipped = false
            else
                restart()
        }
    }

    Rectangle {
        id: lamp
        property bool clipped: false
        x: meter.vertical ? 0 : meter.width - width
        y: 0
        width: meter.vertical ? meter.meterwidth : meter.lampLength
        height: meter.vertical ? meter.lampLength : meter.meterwidth
        color: clipped ? "red" : "#2e414f"
    }

    Item {
        id: bar
        x: 0
        y: meter.vertical ? lamp.height + meter.gap : 0
        width: meter.vertical ? meter.meterwidth : meter.width - lamp.width - meter.gap
        height: meter.vertical ? meter.height - lamp.height - meter.gap : 5 * scaleFactor

        Rectangle {
            anchors.fill: parent
            color: "#2e414f"
        }

        // The gradient stays put and the shown part grows, so each colour
        // marks the same level whatever the fill.
        Item {
            readonly property real fraction: Math.max(0, Math.min(1, meter.level))
            clip: true
            x: 0
            y: meter.vertical ? bar.height * (1 - fraction) : 0
            width: meter.vertical ? bar.width : bar.width * fraction
            height: meter.vertical ? bar.height * fraction : bar.height

            Rectangle {
                x: 0
                y: meter.vertical ? -parent.y : 0
                width: bar.width
                height: bar.height
                gradient: Gradient {
                    orientation: meter.vertical ? Gradient.Vertical : Gradient.Horizontal
                    GradientStop { position: 0.0; color: "red" }
                    GradientStop { position: 0.3; color: "#C8AD06" }
                    GradientStop { position: 1.0; color: "#1E7929" }
                }
            }
        }
    }
}
