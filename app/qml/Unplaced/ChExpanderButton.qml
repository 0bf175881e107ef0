import QtQuick 2.15
import QvControls 1.0

// Opens and closes a drum-kit strip's children: an arrow pointing right while
// the kit is closed, left while it is open.
Item {
    id: button

    // The strip's channel; it carries isExpanded and setIsExpanded.
    property QtObject strip: null
    readonly property bool pointsLeft: strip !== null && strip.isExpanded === true

    signal btnClicked

    implicitWidth: 30 * scaleFactor
    implicitHeight: 30 * scaleFactor

    onPointsLeftChanged: arrow.requestPaint()

    Canvas {
        id: arrow
        objectName: "expanderArrow"
        anchors.centerIn: parent
        width: 0.4 * button.height
        height: 1.414 * width
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.fillStyle = QmlColors.cyan
            ctx.beginPath()
            if (button.pointsLeft) {
                ctx.moveTo(width, 0)
                ctx.lineTo(0, height / 2)
                ctx.lineTo(width, height)
            } else {
                ctx.moveTo(0, 0)
                ctx.lineTo(width, height / 2)
                ctx.lineTo(0, height)
            }
            ctx.closePath()
            ctx.fill()
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: button.strip !== null
        onClicked: {
            button.strip.setIsExpanded(!button.strip.isExpanded)
            arrow.requestPaint()
            mixerModel.expand(button.strip)
            button.btnClicked()
        }
    }
}
