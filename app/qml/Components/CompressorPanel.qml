import QtQuick 2.15
import QtQml 2.15
import QtQuick.Controls 2.15
import "../CustomControls"
import "../Popups"

// The dynamics page of a mixer channel: the compressor's transfer curve with
// its handles, input, output and gain-reduction meters, ratio, gate and
// make-up gain beside the graph, threshold, attack and release below it, the
// knee button and on/off. Every control follows the model while not held
// and writes it every interval while held.
Rectangle {
    id: panel

    property var mixerChModel: null
    property bool expanded: false
    property real graphSize: expanded ? 353 * scaleFactor : 0
    // How often a held slider writes the model; tests trigger the timers.
    property int sliderInterval: 50
    property alias graph: compressorGraph
    // Names the channel's dynamics preset to save; "Save Preset" opens it.
    property alias presetSaveWindow: dynPresetSaveWindow
    readonly property bool metersLive: !mixerModel.isDisconnected && !mixerModel.inOfflineMode
    readonly property var m: mixerChModel

    function fixed(value, places) {
        var text = value.toFixed(places)
        return Number(text) === 0 ? (0).toFixed(places) : text
    }
    function ratioText(v) {
        var r = 1 / Math.max(v, 0.00001)
        return r > 60 ? "\u221E" : r < 2 ? r.toFixed(2) : r.toFixed(1)
    }
    function attackTime(v) {
        return Math.pow(400, 1 - (1 - v) * (1 - v))
    }
    function releaseTime(v) {
        return 10 * Math.pow(200, 1 - (1 - v) * (1 - v))
    }
    function gateText(v) {
        return v === 0 ? "\u221E" : fixed(v * 96 - 90, 1) + "dB"
    }
    function gainText(v) {
        return fixed(v * 72 - 24, 1) + "dB"
    }
    function thresholdText(v) {
        return fixed(-90 + 96 * v, 1) + "dB"
    }
    function compLevel(v) {
        return v > 0.0163 ? v : 0
    }
    function writeSoftKnee(checked) {
        if (m)
            m.setDynSoftKnee(checked)
    }

    anchors.fill: parent
    color: "#061623"
    radius: 10

    PanelButton {
        id: kneeButton
        objectName: "kneeButton"
        x: 22 * scaleFactor
        y: 92 * scaleFactor
        width: 100 * scaleFactor
        checked: panel.m ? panel.m.dynSoftKnee : false
        text: checked ? "Soft Knee" : "Hard Knee"
        visible: compressorGraph.visible
        onClicked: panel.writeSoftKnee(!checked)
    }

    PanelButton {
        objectName: "saveDynPresetButton"
        anchors.left: kneeButton.right
        anchors.leftMargin: 10 * scaleFactor
        y: kneeButton.y
        width: 120 * scaleFactor
        text: "Save Preset"
        visible: compressorGraph.visible
        enabled: !!panel.mixerChModel && !!panel.mixerChModel.dynPreset
        onClicked: dynPresetSaveWindow.open()
    }

    ToggleButton {
        id: bypassSwitch
        objectName: "dynBypassSwitch"
        anchors.right: parent.right
        anchors.rightMargin: 20 * scaleFactor
        anchors.top: parent.top
        anchors.topMargin: 20 * scaleFactor
        checked: panel.m ? panel.m.dynBypass : false
        onClicked: {
            if (panel.m)
                panel.m.dynBypass = !checked
        }
    }

    CompressorGraph {
        id: compressorGraph
        objectName: "compressorGraph"
        x: 22 * scaleFactor
        y: kneeButton.y + kneeButton.height + 8 * scaleFactor
        width: panel.graphSize
        height: panel.graphSize
        // Bright while the switch reads ON, dimmed while dynamics is off.
        opacity: panel.m && panel.m.dynBypass ? 1.0 : 0.5
        threshold: panel.m ? panel.m.dynThreshold : 0.2
        ratio: panel.m ? panel.m.dynRatio : 0.5
        softKnee: panel.m ? panel.m.dynSoftKnee : false
        gateThreshold: panel.m ? panel.m.gateThreshold : 0
        onGraphThresholdChanged: {
            if (panel.m)
                panel.m.setDynThreshold(graphThreshold)
        }
        onGraphRatioChanged: {
            if (panel.m)
                panel.m.setDynRatio(graphRatio)
        }
        onGraphSoftKneeChanged: {
            if (panel.m)
                panel.m.setDynSoftKnee(graphSoftKnee)
        }
    }

    Meter {
        id: outMeter
        objectName: "outMeter"
        x: compressorGraph.x + compressorGraph.width + 40 * scaleFactor
        y: compressorGraph.y
        width: 10 * scaleFactor
        height: compressorGraph.height
        meterwidth: width
        level: panel.metersLive && panel.m ? panel.m.dynOutMeter : 0
    }
    Text {
        anchors.horizontalCenter: outMeter.horizontalCenter
        y: outMeter.y + outMeter.height + 15 * scaleFactor
        text: "OUT"
        color: "#2E414F"
        font.pointSize: 10 * fontFactor
    }

    Meter {
        id: compMeter
        objectName: "compMeter"
        x: outMeter.x + outMeter.width + 40 * scaleFactor
        y: compressorGraph.y
        width: 10 * scaleFactor
        height: compressorGraph.height
        meterwidth: width
        // Gain reduction grows downwards.
        transform: Scale {
            origin.y: compMeter.height / 2
            yScale: -1
        }
        level: panel.metersLive && panel.m ? panel.compLevel(panel.m.dynCompMeter) : 0
    }
    Text {
        anchors.horizontalCenter: compMeter.horizontalCenter
        y: compMeter.y + compMeter.height + 15 * scaleFactor
        text: "COMP"
        color: "#2E414F"
        font.pointSize: 10 * fontFactor
    }

    // Ratio, gate and make-up gain: columns as wide as their value boxes.
    Row {
        x: compMeter.x + compMeter.width + 52 * scaleFactor - (84 - 40) / 2 * scaleFactor
        y: compressorGraph.y + 45 * scaleFactor
        spacing: 20 * scaleFactor

        Repeater {
            model: [{ "name": "ratio", "label": "Ratio", "handle": "#E1E533" },
                    { "name": "gate", "label": "Gate", "handle": "#33B5E5" },
                    { "name": "gain", "label": "Gain", "handle": "#33B5E5" }]
            delegate: Item {
                width: 84 * scaleFactor
                height: Math.max(0, panel.graphSize - 80 * scaleFactor)

                Item {
                    x: (parent.width - width) / 2
                    width: 40 * scaleFactor
                    height: parent.height

                    DynamicsSlider {
                        objectName: modelData.name + "Slider"
                        orientation: Qt.Vertical
                        label: modelData.label
                        handleColor: modelData.handle
                        boxWidth: 84 * scaleFactor
                        page: panel
                        parameter: modelData.name
                    }
                }
            }
        }
    }

    Meter {
        id: inMeter
        objectName: "inMeter"
        orientation: Qt.Horizontal
        x: compressorGraph.x
        y: compressorGraph.y + compressorGraph.height + 40 * scaleFactor
        width: compressorGraph.width
        height: 10 * scaleFactor
        meterwidth: height
        level: panel.metersLive && panel.m ? panel.m.dynInMeter : 0
    }
    Text {
        anchors.verticalCenter: inMeter.verticalCenter
        x: inMeter.x + inMeter.width + 15 * scaleFactor
        text: "IN"
        color: "#2E414F"
        font.pointSize: 10 * fontFactor
    }

    // Threshold, attack and release: label above, value box at the right.
    Column {
        x: compressorGraph.x
        y: inMeter.y + inMeter.height + 10 * scaleFactor
        spacing: 5 * scaleFactor

        Repeater {
            model: [{ "name": "threshold", "label": "Threshold", "handle": "#33E5B7" },
                    { "name": "attack", "label": "Attack", "handle": "#33B5E5" },
                    { "name": "release", "label": "Release", "handle": "#33B5E5" }]
            delegate: Item {
                width: Math.max(0, panel.graphSize + 250 * scaleFactor)
                height: 40 * scaleFactor + 25 * scaleFactor

                Item {
                    y: 25 * scaleFactor
                    width: Math.max(0, parent.width - 84 * scaleFactor - 15 * scaleFactor)
                    height: 40 * scaleFactor

                    DynamicsSlider {
                        objectName: modelData.name + "Slider"
                        label: modelData.label
                        handleColor: modelData.handle
                        boxWidth: 84 * scaleFactor
                        boxGap: 15 * scaleFactor
                        labelGap: 2 * scaleFactor
                        page: panel
                        parameter: modelData.name
                    }
                }
            }
        }
    }

    PresetSaveWindow {
        id: dynPresetSaveWindow
        objectName: "dynPresetSaveWindow"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 450 * scaleFactor
        height: 250 * scaleFactor
        dialogTitle: "Save dyn preset"

        Connections {
            target: dynPresetSaveWindow.savePresetButton
            function onClicked() {
                var preset = panel.mixerChModel ? panel.mixerChModel.dynPreset : null
                if (preset) {
                    if (!dynPresetSaveWindow.save(preset))
                        return
                    preset.presetList()
                }
                dynPresetSaveWindow.close()
            }
        }
    }
}
