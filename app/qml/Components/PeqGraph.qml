import QtQuick 2.15
import QtQml 2.15
import PEQGraphItem 1.0
import "../CustomControls"

// A mixer channel's equaliser response with a touch point per band and the
// de-esser's own point and curve. Values come in normalised from the
// channel model; drags go out as signals the page writes to the model.
Item {
    id: graph

    property int bandCount: 0
    property real touchPointWidth: 40 * scaleFactor
    property var selectBandColors: []
    property var bandFilters: []
    // -1 selects the de-esser.
    property int selectedBand: 0
    property real dsOpacity: 1.0
    // How often a held point reports its position; tests trigger the timers.
    property int touchPointInterval: 50
    readonly property alias curveItem: peqItem
    readonly property alias dsPoint: dsPoint
    readonly property bool dsVisible: dsPoint.visible

    // The touch points move in a grid of the graph's full size over the
    // curve item, which is inset by half a point so a point's top-left
    // corner is its centre on the curve.
    readonly property real pointRangeWidth: width - touchPointWidth
    readonly property real pointRangeHeight: height - touchPointWidth
    readonly property real dsMinX: 0.657 * pointRangeWidth
    readonly property real dsMaxX: 0.9453 * pointRangeWidth

    signal newFreq(int band, real val)
    signal newGain(int band, real val)
    signal newValue(int band, string param, real val)
    signal newDSFreq(real val)
    signal newDSThreshold(real val)
    signal newDSRatio(real val)
    signal setDSFreq(real val)
    signal setDSThreshold(real val)

    function componentCompleted() {
        peqItem.componentCompleted()
    }

    // Every value the model reports selects its band.
    function setValue(band, param, val) {
        selectedBand = band
        peqItem.setValue(band, param, val, true)
        newValue(band, param, val)
    }

    function setDSValue(param, val) {
        if (param === "freq" || param === "threshold" || param === "ratio")
            selectedBand = -1
        if (param === "freq") {
            if (!dsArea.pressed)
                dsPoint.x = (pointRangeWidth - 1) * Math.log(2000 * Math.pow(7.5, val) / 20) / Math.log(1102.5)
            dsCanvas.requestPaint()
            newDSFreq(val)
        } else if (param === "threshold") {
            if (!dsArea.pressed)
                dsPoint.y = pointRangeHeight - val * pointRangeHeight * 0.5
            dsCanvas.requestPaint()
            newDSThreshold(val)
        } else if (param === "ratio") {
            newDSRatio(val)
            setDSOpacity(val)
        }
    }

    function setDSEnable(enabled) {
        dsPoint.visible = enabled
        dsCanvas.visible = enabled
    }

    function setDSOpacity(val) {
        dsOpacity = val * 0.5
        dsCanvas.requestPaint()
    }

    function setEqBypass(val) {
        opacity = val ? 0.5 : 1.0
    }

    function isPassBand(band) {
        var type = bandFilters[band]
        return type === PEQGraphItem.LowPass2 || type === PEQGraphItem.HighPass2
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: graph.touchPointWidth / 2
        color: "black"
        opacity: 0.6
    }

    PEQGraphItem {
        id: peqItem
        objectName: "peqGraphItem"
        anchors.fill: parent
        anchors.margins: graph.touchPointWidth / 2
        bandColors: graph.selectBandColors
        filters: graph.bandFilters
        bandCount: graph.bandCount
        showRoomCurve: true
        roomCurveString: ""
        targetCurveString: ""
        finalResultantVisible: true

        onNewFrequency: graph.newFreq(graph.selectedBand, val)
        onNewGain: graph.newGain(graph.selectedBand, val)
    }

    Rectangle {
        id: grid
        anchors.fill: parent
        color: "transparent"
        border.color: "#095571"
        border.width: 2
        radius: 2

        Repeater {
            model: graph.bandCount

            delegate: TouchPointControl {
                id: point

                readonly property int type: graph.bandFilters[index] === undefined ? PEQGraphItem.Peaking
                                                                                    : graph.bandFilters[index]
                readonly property bool passBand: type === PEQGraphItem.LowPass2 || type === PEQGraphItem.HighPass2
                readonly property bool selected: graph.selectedBand === index
                readonly property var controlPoint: peqItem.controlPoints[index]

                objectName: "bandPoint" + index
                width: graph.touchPointWidth
                height: graph.touchPointWidth
                touchPointID: index
                touchPointLabelText: type === PEQGraphItem.LowPass2 ? "LPF"
                                                                     : type === PEQGraphItem.HighPass2 ? "HPF" : String(index + 1)
                pressed: area.pressed

                Binding {
                    target: point
                    property: "x"
                    value: point.controlPoint === undefined ? (grid.width - point.width) / 2 : point.controlPoint.x
                    when: !area.pressed
                    restoreMode: Binding.RestoreNone
                }
                Binding {
                    target: point
                    property: "y"
                    value: point.controlPoint === undefined ? (grid.height - point.height) / 2
                                                            : peqItem.height / 2 - point.controlPoint.y
                    when: !area.pressed
                    restoreMode: Binding.RestoreNone
                }

                Rectangle {
                    z: -1
                    anchors.fill: parent
                    radius: width / 2
                    color: point.selected ? "#095571" : "#213746"
                    border.width: 2
                    border.color: point.selected ? "#32B5E4" : Qt.darker("#32B5E4", 2)
                }

                MouseArea {
                    id: area
                    anchors.fill: parent
                    drag.target: point
                    drag.threshold: 0.01
                    // The point keeps to the finger from the press on.
                    drag.smoothed: false
                    drag.axis: point.passBand ? Drag.XAxis : Drag.XAndYAxis
                    drag.minimumX: point.type === PEQGraphItem.LowPass2 ? 0.5588 * grid.width - graph.touchPointWidth : 0
                    drag.maximumX: point.type === PEQGraphItem.HighPass2 ? 0.5588 * grid.width - graph.touchPointWidth
                                                                          : grid.width - graph.touchPointWidth
                    drag.minimumY: point.passBand ? grid.height / 2 - graph.touchPointWidth / 2 : 0
                    drag.maximumY: point.passBand ? grid.height / 2 - graph.touchPointWidth / 2
                                                  : grid.height - graph.touchPointWidth
                    onPressed: graph.selectedBand = index
                }

                Timer {
                    objectName: "bandPointTimer" + index
                    interval: graph.touchPointInterval
                    repeat: true
                    running: area.pressed
                    onTriggered: peqItem.setControlPoint(index, point.x, point.y)
                }
            }
        }

        TouchPointControl {
            id: dsPoint
            objectName: "dsPoint"
            width: graph.touchPointWidth
            height: graph.touchPointWidth
            x: 0.657 * grid.width
            y: grid.height / 2 - graph.touchPointWidth / 2
            touchPointID: 7
            touchPointLabelText: "DS"
            pressed: dsArea.pressed
            onXChanged: dsCanvas.requestPaint()
            onYChanged: dsCanvas.requestPaint()

            Rectangle {
                z: -1
                anchors.fill: parent
                radius: width / 2
                color: graph.selectedBand === -1 ? "#095571" : "#213746"
                border.width: 2
                border.color: graph.selectedBand === -1 ? "#32B5E4" : Qt.darker("#32B5E4", 2)
            }

            MouseArea {
                id: dsArea
                anchors.fill: parent
                drag.target: dsPoint
                drag.threshold: 0.01
                drag.smoothed: false
                drag.minimumX: graph.dsMinX
                drag.maximumX: graph.dsMaxX
                drag.minimumY: grid.height / 2 - graph.touchPointWidth / 2
                drag.maximumY: grid.height - graph.touchPointWidth
                onPressed: graph.selectedBand = -1
            }

            Timer {
                objectName: "dsPointTimer"
                interval: graph.touchPointInterval
                repeat: true
                running: dsPoint.visible
                onTriggered: {
                    if (!dsArea.pressed)
                        return
                    var h = graph.pointRangeHeight
                    if (graph.dsMaxX > graph.dsMinX)
                        graph.setDSFreq((dsPoint.x - graph.dsMinX) / (graph.dsMaxX - graph.dsMinX))
                    if (h > 0)
                        graph.setDSThreshold(1 - ((dsPoint.y - h / 2) * 2) / h)
                }
            }
        }

        // The de-esser's band: a bump through the point's centre, as wide as
        // a quarter of the graph.
        Canvas {
            id: dsCanvas
            objectName: "dsCanvas"
            anchors.fill: parent
            z: -1
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                var cx = dsPoint.x + dsPoint.width / 2
                var cy = dsPoint.y + dsPoint.height / 2
                var x1 = cx - 0.13 * grid.width
                var x2 = cx + 0.13 * grid.width
                var y = grid.height - graph.touchPointWidth / 2
                ctx.beginPath()
                ctx.moveTo(x1, y)
                ctx.quadraticCurveTo(2 * cx - (x1 + x2) / 2, 2 * cy - y, x2, y)
                ctx.lineWidth = 2
                ctx.strokeStyle = "#33B5E5"
                ctx.stroke()
                ctx.fillStyle = Qt.rgba(17 / 255, 73 / 255, 102 / 255, graph.dsOpacity)
                ctx.fill()
            }
        }
    }
}
