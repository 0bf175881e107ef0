import QtQuick 2.15
import QvControls 1.0

// The equaliser graph with its tap-and-drag area, and in mixer mode the
// de-esser's curve and knob. The graph* values are what the panel's faders
// show for the current band.
Item {
    id: view

    property var eqmdl: appState.eqModel
    readonly property int curBand: eqmdl ? eqmdl.selectedBand : -1
    property real curNormFreq: 0
    property real curNormGain: 0
    property real curNormQ: 0
    property alias curInternalFilterType: graph.curInternalFilterType
    property alias isBypassed: graph.isBypassed
    property alias curQString: graph.curQString
    readonly property int numKnobs: graph.numActiveKnobs
    property bool grayed: false
    property int maxBands: 8
    readonly property real dsNormFreq: eqmdl ? eqmdl.dsFreq : 0.77330998175
    readonly property real dsNormThreshold: eqmdl ? eqmdl.dsThreshold : 0.53125
    readonly property bool dsEnabled: eqmdl ? eqmdl.dsEnabled : false
    readonly property real dsX: dsNormValToX(dsNormFreq)
    readonly property real dsDx: freqToX(5000) - freqToX(2000)
    readonly property bool highPassSelected: appState.inMixerMode && curBand === 4

    property real graphNormFreq: 0
    property real graphNormGain: 0
    property real graphNormQ: 0
    property real graphNormFilterType: 0

    signal mousePressed
    signal mouseReleased

    readonly property real log20: Math.log(20) / Math.LN10
    readonly property real log2k: Math.log(2000) / Math.LN10
    readonly property real log15k: Math.log(15000) / Math.LN10

    function freqToX(f) {
        if (f < 20)
            return 0
        if (f > 20000)
            return width
        return (Math.log(f) / Math.LN10 - log20) * width / 3
    }
    function dsNormValToX(v) {
        return freqToX(Math.pow(10, log2k + v * (log15k - log2k)))
    }
    function dsNormThresholdToY(v) {
        return (1 - v / 2) * height
    }
    function bounded(v) {
        return Math.max(0, Math.min(1, v))
    }

    function flattenCurBand() {
        graph.flattenCurBand()
    }
    function flattenAll() {
        graph.flattenAll()
        if (eqmdl)
            eqmdl.dsEnabled = false
    }
    function bypassAll(doBypass) {
        graph.bypassAll(doBypass)
    }
    function setFilterType(val) {
        graph.setFilterType(val)
    }
    function knobIsVisible(index) {
        return graph.knobIsVisible(index)
    }

    function updateCurBand() {
        if (graph.curBand < 0 && eqmdl) {
            if (eqmdl.selectedBand >= 0) {
                graph.setCurBand(eqmdl.selectedBand)
            } else if (eqmdl.numKnobs > 0) {
                graph.setCurBand(-1)
                eqmdl.selectedBand = -1
            }
        }
        dsCurve.requestPaint()
    }

    onMousePressed: mixerModel.mouseActive = true
    onMouseReleased: mixerModel.mouseActive = false
    onEqmdlChanged: {
        graph.setEqModel(eqmdl)
        updateCurBand()
    }
    onCurNormFreqChanged: graph.setCurNormFreq(curNormFreq)
    onCurNormGainChanged: graph.setCurNormGain(curNormGain)
    onCurNormQChanged: graph.setCurNormQ(curNormQ)
    onDsNormFreqChanged: dsCurve.requestPaint()
    onDsNormThresholdChanged: dsCurve.requestPaint()
    Component.onCompleted: updateCurBand()

    PEQGraph {
        id: graph
        objectName: "peqGraph"
        anchors.fill: parent
        isBypassed: view.grayed
        eqModel: appState.eqModel
        horizontalDivisions: Math.abs(width)
        color: "black"
        primaryLineColor: "transparent"
        curveColor: "#114966"
        compCurveColor: "#33B5E5"
        darkerColor: "#114966"
        showAxes: true
        visibleRatio: qResolution.visibleRatio

        onCurBandChanged: {
            view.graphNormFreq = curInternalFreq
            view.graphNormGain = curInternalGain
            view.graphNormQ = curNormQ
            view.graphNormFilterType = curInternalFilterType
        }
        onCurNormQChanged: view.graphNormQ = curNormQ
        onCurInternalFreqChanged: view.graphNormFreq = curInternalFreq
        onCurInternalGainChanged: view.graphNormGain = curInternalGain
        onCurInternalFilterTypeChanged: view.graphNormFilterType = curInternalFilterType

        BallisticsArea {
            id: dragArea
            objectName: "graphDragArea"
            drag.axis: view.highPassSelected ? Drag.XAxis : Drag.XAndYAxis

            onPressed: {
                var knob = graph.addKnobAtPos(mouse.x - (width - graph.width) / 2, mouse.y - (height - graph.height) / 2)
                target = knob
                view.mousePressed()
                if (knob) {
                    beginDrag(knob, mouse.x, mouse.y)
                    knob.knobSelect(knob.index)
                }
            }
            onInternalPositionChanged: {
                if (target)
                    target.knobmove(target.index, targetx, targety)
            }
            onReleased: view.mouseReleased()
        }
    }

    Canvas {
        id: dsCurve
        anchors.fill: parent
        visible: appState.inMixerMode && view.dsEnabled
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = Qt.darker("#14aaff", 1.3)
            ctx.lineWidth = 2 * qResolution.visibleRatio
            ctx.beginPath()
            ctx.moveTo(view.dsX - view.dsDx, height)
            ctx.quadraticCurveTo(view.dsX, 3 + (1 - view.dsNormThreshold) * (height - 6), view.dsX + view.dsDx, height)
            ctx.stroke()
        }
    }

    Knob {
        id: dsKnob
        objectName: "deEsserKnob"
        index: 5
        visibleIndex: true
        isCurrent: false
        visible: dsCurve.visible
        x: view.dsX
        y: view.dsNormThresholdToY(view.dsNormThreshold)
        visibleRatio: qResolution.visibleRatio

        onKnobSelect: {
            if (view.eqmdl)
                view.eqmdl.selectedBand = 5
        }
        onKnobmove: {
            if (!view.eqmdl)
                return
            var x2k = view.freqToX(2000)
            view.eqmdl.dsThreshold = view.bounded(1 - (2 * knobY - view.height) / view.height)
            view.eqmdl.dsFreq = view.bounded((knobX - x2k) / (view.freqToX(15000) - x2k))
            view.graphNormFreq = view.eqmdl.dsFreq
            view.graphNormGain = view.eqmdl.dsThreshold
        }
    }
}
