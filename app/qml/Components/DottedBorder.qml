import QtQuick 2.15

// A transparent frame of dashes: each side holds as many whole dash cells as
// fit, every dash centred in its cell.
Rectangle {
    id: frame

    property real scalingFactor: 1
    property real lineWidth: 1
    property real lineLength: 4
    property real lineSpacing: 4
    property color dotColor: "#D1D1D1"

    // None while hidden, and none on a side laid out empty or negative (a
    // page that has not been given its size yet).
    readonly property int horizontalDashes: visible ? Math.max(0, Math.floor(width / (lineLength + lineSpacing))) : 0
    readonly property int verticalDashes: visible ? Math.max(0, Math.floor(height / (lineLength + lineSpacing))) : 0

    width: 300
    height: 150
    color: "transparent"

    Repeater {
        model: frame.horizontalDashes * 2
        Rectangle {
            readonly property real cell: frame.width / frame.horizontalDashes
            x: (index % frame.horizontalDashes) * cell + (cell - width) / 2
            y: index < frame.horizontalDashes ? 0 : frame.height - height
            width: frame.lineLength
            height: frame.lineWidth
            color: frame.dotColor
        }
    }

    Repeater {
        model: frame.verticalDashes * 2
        Rectangle {
            readonly property real cell: frame.height / frame.verticalDashes
            x: index < frame.verticalDashes ? 0 : frame.width - width
            y: (index % frame.verticalDashes) * cell + (cell - height) / 2
            width: frame.lineWidth
            height: frame.lineLength
            color: frame.dotColor
        }
    }
}
