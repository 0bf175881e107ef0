import QtQuick 2.15
import QtQml 2.15
import QtQuick.Controls 2.15
import PEQGraphItem 1.0
import "../CustomControls"
import "../Popups"

// The equaliser page of a mixer channel: the response graph with its touch
// points, band buttons, on/off, reset and de-esser, and sliders for the
// selected band or the de-esser. Values stay normalised between the page
// and the channel model; the texts are computed from them.
Rectangle {
    id: panel

    property var mixerChModel: null
    property bool expanded: false
    property alias peq: peqGraph
    property alias deEsser: deEsserButton
    property alias lpf: lpfButton
    // Names the channel's equaliser preset to save; "Save Preset" opens it.
    property alias presetSaveWindow: eqPresetSaveWindow
    // The de-esser sliders send this long after their first move; tests trigger the timers.
    property int dsSliderInterval: 20

    readonly property bool largestMixer: mixerModel.wmModel === 3
    readonly property real passCorner: 0.5588
    readonly property int selectedBand: peqGraph.selectedBand
    readonly property bool bandSelected: selectedBand >= 0
    readonly property bool selectedPassBand: bandSelected && peqGraph.isPassBand(selectedBand)
    readonly property bool dsSelected: selectedBand === -1
    property bool started: false

    function fixed(value, places) {
        var text = value.toFixed(places)
        return Number(text) === 0 ? (0).toFixed(places) : text
    }
    function freqText(v) {
        var f = Math.round(20 * Math.pow(1102.5, v))
        return f >= 1000 ? (f / 1000).toFixed(2) + " kHz" : f + " Hz"
    }
    function dsFreqText(v) {
        var f = 2000 * Math.pow(7.5, v)
        return f >= 1000 ? (f / 1000).toFixed(2) + " kHz" : Math.round(f) + " Hz"
    }
    function ratioText(v) {
        var r = 1 / Math.max(v, 0.00001)
        return r > 60 ? "\u221E" : r < 2 ? r.toFixed(2) : r.toFixed(1)
    }
    function gainText(v) {
        return fixed(v * 40 - 20, 1) + " dB"
    }
    function qText(v) {
        return (0.05 * Math.pow(300, v)).toFixed(2)
    }
    function dsThresholdText(v) {
        return fixed(-90 + 96 * v, 1) + " dB"
    }
    // A dragged low-pass corner stays above about 1 kHz, a high-pass one below.
    function passLimited(band, v) {
        var type = peqGraph.bandFilters[band]
        if (type === PEQGraphItem.LowPass2)
            return Math.max(passCorner, v)
        if (type === PEQGraphItem.HighPass2)
            return Math.min(passCorner, v)
        return v
    }

    function loadValues() {
        var m = mixerChModel
        if (!m)
            return
        for (var i = 0; i < peqGraph.bandCount; ++i) {
            peqGraph.setValue(i, "freq", m.eqFreq(i))
            peqGraph.setValue(i, "gain", m.eqGain(i))
            peqGraph.setValue(i, "q", m.eqQ(i))
        }
        peqGraph.setDSValue("freq", m.dsFreq())
        peqGraph.setDSValue("threshold", m.dsThreshold())
        peqGraph.setDSValue("ratio", m.dsRatio())
        peqGraph.setDSEnable(m.dsEnabled)
        peqGraph.setEqBypass(m.eqBypass)
        peqGraph.selectedBand = 0
    }
    function startUp() {
        peqGraph.componentCompleted()
        started = true
        loadValues()
    }
    // The curves are recomputed for a new width; the selection stays.
    function refreshCurves() {
        var m = mixerChModel
        if (!started || !m)
            return
        var selected = peqGraph.selectedBand
        for (var i = 0; i < peqGraph.bandCount; ++i) {
            peqGraph.setValue(i, "freq", m.eqParams(i, "freq"))
            if (peqGraph.isPassBand(i)) {
                peqGraph.setValue(i, "gain", 0.5)
            } else {
                peqGraph.setValue(i, "gain", m.eqParams(i, "gain"))
                peqGraph.setValue(i, "q", m.eqParams(i, "q"))
            }
        }
        peqGraph.selectedBand = selected
    }
    function selectBand(band) {
        peqGraph.selectedBand = band
    }
    function toggleDeEsser() {
        if (!mixerChModel)
            return
        var enable = !deEsserButton.checked
        mixerChModel.setDSEnabled(enable)
        if (enable)
            peqGraph.selectedBand = -1
        else if (dsSelected)
            peqGraph.selectedBand = 0
    }

    onMixerChModelChanged: {
        if (started)
            loadValues()
    }

    anchors.fill: parent
    color: "#061623"
    radius: 10

    Connections {
        target: panel.started ? panel.mixerChModel : null
        function onEqValueChanged(band, param, val) {
            peqGraph.setValue(band, param, val)
        }
        function onDsValueChanged(param, val) {
            peqGraph.setDSValue(param, val)
        }
        function onDsEnabledChanged() {
            peqGraph.setDSEnable(panel.mixerChModel.dsEnabled)
        }
        function onEqBypassChanged() {
            peqGraph.setEqBypass(panel.mixerChModel.eqBypass)
        }
    }

    ToggleButton {
        id: bypassSwitch
        objectName: "eqBypassSwitch"
        anchors.right: parent.right
        anchors.rightMargin: 20 * scaleFactor
        anchors.top: parent.top
        anchors.topMargin: 20 * scaleFactor
        textChecked: "ON"
        textUnChecked: "OFF"
        colorChecked: "#6EA62A"
        colorUnChecked: "#FF776C"
        checked: panel.mixerChModel ? panel.mixerChModel.eqBypass : false
        onClicked: {
            if (panel.mixerChModel)
                panel.mixerChModel.eqBypass = !checked
        }
    }

    Row {
        x: peqGraph.x
        y: 92 * scaleFactor
        spacing: 10 * scaleFactor

        Repeater {
            // The high-pass band first, then the peaking bands.
            model: [4, 0, 1, 2, 3]
            delegate: PanelButton {
                objectName: "bandButton" + modelData
                width: (modelData === 4 ? 50 : 44) * scaleFactor
                text: modelData === 4 ? "HPF" : String(modelData + 1)
                checked: panel.selectedBand === modelData
                visible: peqGraph.visible
                onClicked: panel.selectBand(modelData)
            }
        }
        PanelButton {
            id: lpfButton
            objectName: "bandButton5"
            width: 50 * scaleFactor
            text: "LPF"
            checked: panel.selectedBand === 5
            visible: panel.largestMixer
            onClicked: panel.selectBand(5)
        }
    }

    PanelButton {
        objectName: "saveEqPresetButton"
        anchors.right: resetButton.left
        anchors.rightMargin: 10 * scaleFactor
        y: deEsserButton.y
        width: 120 * scaleFactor
        text: "Save Preset"
        visible: peqGraph.visible
        enabled: !!panel.mixerChModel && !!panel.mixerChModel.eqPreset
        onClicked: eqPresetSaveWindow.open()
    }

    PanelButton {
        id: resetButton
        objectName: "resetButton"
        anchors.right: deEsserButton.left
        anchors.rightMargin: 10 * scaleFactor
        y: deEsserButton.y
        width: 100 * scaleFactor
        text: "Reset"
        visible: peqGraph.visible
        backgroundRect.border.width: down ? 2 : 1
        buttonText.font.pointSize: (down ? 18 : 16) * fontFactor
        property bool down: false
        onPressed: down = true
        onReleased: {
            down = false
            if (panel.mixerChModel)
                panel.mixerChModel.resetEq()
        }
    }

    PanelButton {
        id: deEsserButton
        objectName: "deEsserButton"
        x: peqGraph.x + peqGraph.width - width
        y: 92 * scaleFactor
        width: 100 * scaleFactor
        text: "De-Esser"
        checked: panel.mixerChModel ? panel.mixerChModel.dsEnabled : false
        visible: peqGraph.visible
        onClicked: panel.toggleDeEsser()
    }

    PeqGraph {
        id: peqGraph
        objectName: "peqGraph"
        x: 21 * scaleFactor
        y: deEsserButton.y + deEsserButton.height + 8 * scaleFactor
        width: panel.expanded ? 750 * scaleFactor : 0
        height: panel.expanded ? 353 * scaleFactor : 0
        bandCount: panel.largestMixer ? 6 : 5
        bandFilters: panel.largestMixer ? [PEQGraphItem.Peaking, PEQGraphItem.Peaking, PEQGraphItem.Peaking,
                                           PEQGraphItem.Peaking, PEQGraphItem.HighPass2, PEQGraphItem.LowPass2]
                                        : [PEQGraphItem.Peaking, PEQGraphItem.Peaking, PEQGraphItem.Peaking,
                                           PEQGraphItem.Peaking, PEQGraphItem.HighPass2]
        selectBandColors: panel.largestMixer ? ["#32B4E3", "#32B4E3", "#32B4E3", "#32B4E3", "#32B4E3", "#32B4E3"]
                                             : ["#32B4E3", "#32B4E3", "#32B4E3", "#32B4E3", "#32B4E3"]

        Component.onCompleted: panel.startUp()
        // Another mixer type brings another band set: start over once both are bound.
        onBandCountChanged: {
            if (panel.started)
                Qt.callLater(panel.startUp)
        }
        onWidthChanged: panel.refreshCurves()

        onSelectedBandChanged: {
            var m = panel.mixerChModel
            if (!m || selectedBand < 0)
                return
            freqSlider.value = m.eqFreq(selectedBand)
            gainSlider.value = m.eqGain(selectedBand)
            qSlider.value = m.eqQ(selectedBand)
        }
        onNewFreq: {
            if (panel.mixerChModel)
                panel.mixerChModel.setEqFreq(band, val, false)
            freqSlider.value = val
        }
        onNewGain: {
            if (panel.mixerChModel)
                panel.mixerChModel.setEqGain(band, val, false)
            gainSlider.value = val
        }
        onNewValue: {
            if (band !== selectedBand)
                return
            if (param === "freq" && !freqSlider.pressed)
                freqSlider.value = val
            else if (param === "gain" && !gainSlider.pressed)
                gainSlider.value = val
            else if (param === "q" && !qSlider.pressed)
                qSlider.value = val
        }
        onNewDSFreq: {
            if (!dsFreqSlider.pressed)
                dsFreqSlider.value = val
        }
        onNewDSThreshold: {
            if (!dsThresholdSlider.pressed)
                dsThresholdSlider.value = val
        }
        onNewDSRatio: {
            if (!dsRatioSlider.pressed)
                dsRatioSlider.value = val
        }
        onSetDSFreq: {
            if (panel.mixerChModel)
                panel.mixerChModel.setDSFreq(val)
        }
        onSetDSThreshold: {
            if (panel.mixerChModel)
                panel.mixerChModel.setDSThreshold(val)
        }
    }

    // Right of the graph: the band's gain or the de-esser's threshold, with
    // the value box above and the label below.
    Item {
        x: peqGraph.x + peqGraph.width + 50 * scaleFactor
        y: peqGraph.y + 45 * scaleFactor
        width: 40 * scaleFactor
        height: Math.max(0, peqGraph.height - 80 * scaleFactor)

        PanelSlider {
            id: gainSlider
            objectName: "gainSlider"
            orientation: Qt.Vertical
            visible: panel.bandSelected && !panel.selectedPassBand
            label: "Gain"
            text: panel.gainText(value)
            onValueChanged: {
                if (pressed && panel.mixerChModel)
                    panel.mixerChModel.setEqGain(panel.selectedBand, value, false)
            }
        }
        PanelSlider {
            id: dsThresholdSlider
            objectName: "dsThresholdSlider"
            orientation: Qt.Vertical
            visible: panel.dsSelected
            label: "Threshold"
            text: panel.dsThresholdText(value)
            sendInterval: panel.dsSliderInterval
            onSend: {
                if (panel.mixerChModel)
                    panel.mixerChModel.setDSThreshold(value)
            }
        }
    }

    // Below the graph: the frequency, then the Q or the de-esser's ratio,
    // each with its label above and its value box to the right.
    Item {
        x: peqGraph.x
        y: peqGraph.y + peqGraph.height + 60 * scaleFactor + freqSlider.labelHeight + 15 * scaleFactor
        width: peqGraph.width
        height: 40 * scaleFactor

        PanelSlider {
            id: freqSlider
            objectName: "freqSlider"
            visible: panel.bandSelected
            label: "Frequency"
            text: panel.freqText(value)
            // The corner of a pass band is kept while dragging and shown on release.
            property real sent: 0
            onValueChanged: {
                if (!pressed || !panel.mixerChModel)
                    return
                sent = panel.passLimited(panel.selectedBand, value)
                panel.mixerChModel.setEqFreq(panel.selectedBand, sent, false)
            }
            onMouseReleased: {
                if (panel.selectedPassBand)
                    value = sent
            }
        }
        PanelSlider {
            id: dsFreqSlider
            objectName: "dsFreqSlider"
            visible: panel.dsSelected
            label: "Frequency"
            text: panel.dsFreqText(value)
            sendInterval: panel.dsSliderInterval
            onSend: {
                if (panel.mixerChModel)
                    panel.mixerChModel.setDSFreq(value)
            }
        }
    }
    Item {
        x: peqGraph.x
        y: freqSlider.parent.y + 80 * scaleFactor + qSlider.labelHeight + 15 * scaleFactor
        width: peqGraph.width
        height: 40 * scaleFactor

        PanelSlider {
            id: qSlider
            objectName: "qSlider"
            visible: panel.bandSelected && !panel.selectedPassBand
            label: "Q"
            text: panel.qText(value)
            onValueChanged: {
                if (pressed && panel.mixerChModel)
                    panel.mixerChModel.setEqQ(panel.selectedBand, value, false)
            }
        }
        PanelSlider {
            id: dsRatioSlider
            objectName: "dsRatioSlider"
            visible: panel.dsSelected
            label: "Ratio"
            text: panel.ratioText(value)
            sendInterval: panel.dsSliderInterval
            onSend: {
                if (panel.mixerChModel)
                    panel.mixerChModel.setDSRatio(value)
            }
        }
    }

    PresetSaveWindow {
        id: eqPresetSaveWindow
        objectName: "eqPresetSaveWindow"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 450 * scaleFactor
        height: 250 * scaleFactor
        dialogTitle: "Save eq preset"

        Connections {
            target: eqPresetSaveWindow.savePresetButton
            function onClicked() {
                var preset = panel.mixerChModel ? panel.mixerChModel.eqPreset : null
                if (preset) {
                    if (!eqPresetSaveWindow.save(preset))
                        return
                    preset.presetList()
                }
                eqPresetSaveWindow.close()
            }
        }
    }
}
