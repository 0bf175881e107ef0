import QtQuick 2.15
import "../CustomControls"

// The compressor's transfer curve with the gate level below it, and handles
// for the ratio (at the right edge) and the threshold (along the diagonal).
// Drawn and handled with the origin at the bottom-left and y pointing up.
// The handles report through graphRatio and graphThreshold; at rest these
// equal the values the graph shows.
Item {
    id: graph

    property real threshold: 0.2
    property real ratio: 0.5
    property bool softKnee: false
    property real gateThreshold: 0
    readonly property real kneeWidth: softKnee ? 0.2 * scaleFactor : 0
    readonly property real ratioSlope: canvas.width > 0 ? ratio * canvas.height / canvas.width : 0
    property real touchPointWidth: 40 * scaleFactor
    property real graphThreshold: 0
    property real graphRatio: 0
    property bool graphSoftKnee: false
    // How often a handle reports its position; tests trigger the timers.
    property int handleInterval: 50

    readonly property real handleRangeWidth: width - touchPointWidth
    readonly property real handleRangeHeight: height - touchPointWidth
    readonly property alias canvas: canvas

    function repaint() {
        canvas.requestPaint()
    }

    onThresholdChanged: repaint()
    onRatioSlopeChanged: repaint()
    onKneeWidthChanged: repaint()
    onGateThresholdChanged: repaint()

    Rectangle {
        anchors.fill: parent
        anchors.margins: graph.touchPointWidth / 2
        color: "black"
        transform: Scale {
            origin.y: (graph.height - graph.touchPointWidth) / 2
            yScale: -1
        }

        Canvas {
            id: canvas
            objectName: "curveCanvas"
            anchors.fill: parent
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            Component.onCompleted: requestPaint()
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                var w = width, h = height
                var t = graph.threshold, k = graph.kneeWidth, s = graph.ratioSlope, g = graph.gateThreshold
                ctx.lineWidth = 1
                ctx.strokeStyle = Qt.rgba(50 / 255, 181 / 255, 228 / 255, 1)
                ctx.fillStyle = Qt.rgba(28 / 255, 53 / 255, 59 / 255, 0.8)
                ctx.beginPath()
                ctx.moveTo(0, 0)
                ctx.lineTo(t * w - k * w / 2, t * h - k * h / 2)
                if (graph.softKnee)
                    ctx.quadraticCurveTo(t * w, t * h, t * w + k * w / 2, t * h + s * k * w / 2)
                ctx.lineTo(w, t * h + s * (w - t * w))
                ctx.stroke()
                ctx.lineTo(w, 0)
                ctx.lineTo(0, 0)
                ctx.fill()
                if (g > 0) {
                    var gate = Qt.rgba(28 / 255, 100 / 255, 59 / 255, 1)
                    ctx.beginPath()
                    ctx.strokeStyle = gate
                    ctx.moveTo(0, g * h)
                    ctx.lineTo(w, g * h)
                    ctx.stroke()
                    ctx.lineTo(w, 0)
                    ctx.lineTo(0, 0)
                    ctx.lineTo(0, g * h)
                    ctx.fillStyle = Qt.rgba(28 / 255, 100 / 255, 59 / 255, 0.3)
                    ctx.fill()
                }
            }
        }
    }

    Rectangle {
        id: grid
        anchors.fill: parent
        color: "transparent"
        border.color: "#095571"
        border.width: 2
        radius: 2
        transform: Scale {
            origin.y: graph.height / 2
            yScale: -1
        }

        CompressorHandle {
            id: ratioHandle
            objectName: "ratioHandle"
            width: graph.touchPointWidth
            dotColor: "#E1E533"
            restX: graph.handleRangeWidth
            restY: graph.threshold * graph.handleRangeHeight
                   + graph.ratioSlope * (graph.handleRangeWidth - graph.threshold * graph.handleRangeWidth)
            dragAxis: Drag.YAxis
            minimumX: restX
            maximumX: restX
            minimumY: graph.threshold * graph.handleRangeHeight
            maximumY: graph.handleRangeHeight
            interval: graph.handleInterval
            onReport: {
                if (maximumY !== minimumY)
                    graph.graphRatio = (y - minimumY) / (maximumY - minimumY)
            }
        }

        CompressorHandle {
            objectName: "thresholdMarker"
            width: graph.touchPointWidth
            dotColor: "#33E5B7"
            restX: graph.threshold * graph.handleRangeWidth
            restY: Math.min(graph.threshold * graph.handleRangeHeight, graph.handleRangeHeight)
            enabled: false
        }

        CompressorHandle {
            id: thresholdHandle
            objectName: "thresholdHandle"
            width: graph.touchPointWidth
            dotColor: "transparent"
            restX: graph.threshold * graph.handleRangeWidth
            restY: Math.min(graph.threshold * graph.handleRangeHeight, graph.handleRangeHeight)
            heldY: graph.width > 0 ? (graph.height - graph.touchPointWidth / 2) / graph.width * x : 0
            dragAxis: Drag.XAxis
            minimumX: 0
            maximumX: graph.handleRangeWidth
            interval: graph.handleInterval
            onReport: {
                if (maximumX !== minimumX)
                    graph.graphThreshold = (x - minimumX) / (maximumX - minimumX)
            }
        }
    }
}
