import QtQuick 2.15
import QtQml 2.15
import QvControls 1.0
import "../controls"
import "../CustomControls"

// The equaliser editor beside the loudspeaker strips (and, in mixer mode,
// for the selected channel): band buttons, flatten and on/off, the graph,
// filter type, gain, frequency and Q, and the channel's de-esser.
Rectangle {
    id: panel

    property var eqModel: appState.eqModel
    readonly property int numBandpass: eqModel ? eqModel.numBandpass : 4
    readonly property int numKnobs: eqModel ? eqModel.numKnobs : 0
    property real graphNormGain: 0.5
    property real graphNormFreq: 0
    readonly property real graphNormQ: graphView.curNormQ
    readonly property real graphNormFilterType: graphView.curInternalFilterType
    readonly property bool isEQBypassed: eqModel ? eqModel.isBypassed : false
    readonly property bool isEQFlattened: eqModel ? eqModel.isFlattened : false
    readonly property bool grayed: isEQBypassed
    readonly property bool grayedBand: grayed || selectedBand < 0
    readonly property int selectedBand: eqModel ? eqModel.selectedBand : -1
    readonly property bool curBandIsHPF: appState.inMixerMode && selectedBand === 4
    readonly property bool dsSelected: appState.inMixerMode && selectedBand === 5
    readonly property real norm1kHz: eqModel ? eqModel.norm1kHz : 0.566323334
    readonly property real norm2kHz: eqModel ? eqModel.norm2kHz : 0.666666667
    readonly property real norm15kHz: eqModel ? eqModel.norm15kHz : 0.958353754
    readonly property bool dsEnabled: eqModel ? eqModel.dsEnabled : false
    readonly property int numFilterTypes: 10

    // Fader display ranges, as log10 values for the logarithmic ones.
    readonly property real minGain: dsSelected ? -90 : eqModel ? eqModel.minGain : -24
    readonly property real maxGain: dsSelected ? 6 : eqModel ? eqModel.maxGain : 24
    readonly property real minLogFreq: log10(dsSelected ? 2000 : 20)
    readonly property real maxLogFreq: log10(dsSelected ? 15000 : curBandIsHPF ? 1000 : 20000)

    // Set while the drop-down follows the graph, so that is not sent back.
    property bool followingGraph: false

    function log10(v) {
        return Math.log(v) / Math.LN10
    }
    function rounded(value, places) {
        var scale = Math.pow(10, places)
        return (Math.round(value * scale) / scale).toFixed(places)
    }
    function freqReadoutText(hz) {
        if (hz < 1000)
            return rounded(hz, 0) + " Hz"
        if (hz < 10000)
            return rounded(hz / 1000, 1) + " kHz"
        return (Math.round(hz / 10) / 100).toFixed(2) + " kHz"
    }
    function gainDisplay(v) {
        return minGain + v * (maxGain - minGain)
    }
    function gainReadoutText(v) {
        return rounded(gainDisplay(v), 1) + " dB"
    }
    function freqDisplay(v) {
        return Math.pow(10, minLogFreq + v * (maxLogFreq - minLogFreq))
    }
    function ratioReadoutText(v) {
        return Math.round(1 / v) + ":1"
    }
    // What the frequency fader shows for a band position of the graph.
    function freqFaderValue(norm) {
        return curBandIsHPF ? norm / norm1kHz : norm
    }

    function applyGain(v) {
        if (dsSelected)
            eqModel.dsThreshold = v
        else if (selectedBand >= 0 && selectedBand < numKnobs)
            graphView.curNormGain = v
    }
    function applyFreq(v) {
        if (dsSelected)
            eqModel.dsFreq = v
        else if (curBandIsHPF)
            graphView.curNormFreq = v * eqModel.norm1kHz
        else
            graphView.curNormFreq = v
    }
    function applyQ(v) {
        graphView.curNormQ = v
    }
    function selectFilterType(index) {
        if (!followingGraph && index >= 0)
            graphView.setFilterType(index / numFilterTypes)
        qSlider.enabled = index === 0
    }
    function followFilterType(type) {
        followingGraph = true
        filterType.selectedIndex = Math.floor(type * 10 + 0.1)
        followingGraph = false
        qSlider.enabled = filterType.selectedIndex === 0
    }
    function toggleFlatten() {
        eqModel.isFlattened = !eqModel.isFlattened
        eqModel.selectedBand = -1
    }
    function toggleBypass() {
        eqModel.isBypassed = !eqModel.isBypassed
    }
    function followModel() {
        if (eqModel)
            eqModel.selectedBand = -1
        followingGraph = true
        filterType.selectedIndex = -1
        followingGraph = false
        qSlider.enabled = graphView.curInternalFilterType === 0
        Qt.callLater(panel.chooseFirstBand)
    }
    // A model opens on its first band in use, once the graph has its knobs:
    // with none chosen every box was blank and the gain handle sat at the
    // bottom whatever the bands held. A flat equaliser has none to choose.
    function chooseFirstBand() {
        if (!eqModel || selectedBand >= 0)
            return
        for (var band = 0; band < numBandpass; ++band) {
            if (graphView.knobIsVisible(band)) {
                eqModel.selectedBand = band
                followFilterType(graphView.curInternalFilterType)
                return
            }
        }
    }

    onEqModelChanged: followModel()
    onSelectedBandChanged: {
        if (!eqModel)
            return
        if (selectedBand < 0) {
            // No band: the handle rests at 0 dB, not at the bottom of the range.
            graphNormFreq = 0
            graphNormGain = -minGain / (maxGain - minGain)
        } else if (dsSelected) {
            graphNormFreq = eqModel.dsFreq
            graphNormGain = eqModel.dsThreshold
        } else {
            graphNormFreq = eqModel.selectedFreq
            graphNormGain = eqModel.selectedGain
        }
        qSlider.enabled = filterType.selectedIndex === 0
    }
    onNumKnobsChanged: {
        if (numKnobs === 0 && eqModel)
            eqModel.selectedBand = -1
    }
    Component.onCompleted: followModel()

    color: "black"
    radius: 30 * scaleFactor

    // Clicks that nothing else takes stop here, also those the graph passes
    // on: the placement area under the panel must not see them.
    MouseArea {
        objectName: "clickCatcher"
        anchors.fill: parent
        onClicked: mouse.accepted = true
    }

    Item {
        id: titleBar
        width: parent.width
        height: 80 * scaleFactor

        ImageButton {
            objectName: "closeButton"
            anchors.left: parent.left
            anchors.leftMargin: 20 * scaleFactor
            anchors.verticalCenter: parent.verticalCenter
            width: 35 * scaleFactor
            height: 35 * scaleFactor
            backgroundImage.source: "qrc:///Icons/Icon_Cancel.png"
            onClicked: appState.setPageState(AppState.Speakers)
        }
        Text {
            anchors.centerIn: parent
            text: "EQ"
            color: "white"
            font.pointSize: 20 * fontFactor
        }
    }

    Rectangle {
        id: content
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        color: "#071623"
        radius: 30 * scaleFactor

        Row {
            anchors.left: graphFrame.left
            anchors.bottom: graphFrame.top
            anchors.bottomMargin: 10 * scaleFactor
            spacing: 0.005 * panel.width

            Repeater {
                id: bandButtons
                model: panel.numBandpass
                delegate: EQBandButton {
                    objectName: "bandButton" + index
                    width: 44 * scaleFactor
                    height: 44 * scaleFactor
                    buttonText: index + 1
                    // A shaped band is there to pick whenever the graph shows
                    // its knob; with the equaliser on, every band the model
                    // has, flat ones too, so a loudspeaker at its defaults can
                    // be edited. A flattened equaliser rests until RESTORE.
                    enabled: graphView.numKnobs >= 0 && index < panel.numKnobs && !panel.isEQFlattened
                             && (!panel.grayed || graphView.knobIsVisible(index))
                    grayed: panel.grayed
                    buttonUp: panel.selectedBand !== index
                    onBtnClicked: panel.eqModel.selectedBand = index
                }
            }

            Rectangle {
                id: flattenButton
                objectName: "flattenButton"
                readonly property bool checkable: true
                readonly property bool checked: panel.isEQFlattened
                readonly property string text: checked ? "RESTORE" : "FLATTEN"
                width: 100 * scaleFactor
                height: 44 * scaleFactor
                enabled: panel.numKnobs > 0
                visible: graphView.visible
                radius: checked ? 0 : 5 * scaleFactor
                color: checked ? "#095571" : "#082037"
                border.width: checked ? 0 : 1
                border.color: "#657280"

                Text {
                    objectName: "flattenLabel"
                    anchors.centerIn: parent
                    width: parent.width - 8 * scaleFactor
                    horizontalAlignment: Text.AlignHCenter
                    text: flattenButton.text
                    textFormat: Text.PlainText
                    color: flattenButton.checked ? "white" : "#657280"
                    font.pointSize: 16 * fontFactor
                    fontSizeMode: Text.HorizontalFit
                    minimumPointSize: 6
                }
                FingerMouseArea {
                    enabled: flattenButton.enabled
                    onClicked: panel.toggleFlatten()
                }
            }
        }

        Rectangle {
            id: onOffSwitch
            objectName: "onOffSwitch"
            readonly property bool on: !panel.isEQBypassed
            readonly property string text: on ? "ON" : "OFF"
            anchors.right: parent.right
            anchors.rightMargin: 0.07 * parent.width
            anchors.top: parent.top
            anchors.topMargin: 0.07 * parent.height
            width: 80 * scaleFactor
            height: 40 * scaleFactor
            radius: height / 2
            color: "#2E414F"
            visible: graphView.visible

            Rectangle {
                x: onOffSwitch.on ? parent.width - width : 0
                width: parent.height
                height: parent.height
                radius: width / 2
                color: onOffSwitch.on ? "#6EA62A" : "#FF776C"

                Text {
                    anchors.centerIn: parent
                    text: onOffSwitch.text
                    textFormat: Text.PlainText
                    color: "white"
                    font.pointSize: 10 * fontFactor
                }
            }
            FingerMouseArea {
                onClicked: panel.toggleBypass()
            }
        }

        StyledComboBox {
            id: filterType
            objectName: "filterType"
            anchors.right: graphFrame.right
            anchors.bottom: graphFrame.top
            anchors.bottomMargin: 10 * scaleFactor
            width: 200 * scaleFactor
            height: defBtnHeight
            visible: !appState.inMixerMode
            enabled: selectedIndex >= 0 && panel.selectedBand >= 0
            // The box shows the current band's type, and nothing without one.
            fullyMVC: true
            selectedItem: enabled && selectedIndex < model.length ? model[selectedIndex] : ""
            model: ["PARAMETRIC EQ", "LO SHELF", "HI SHELF"]
            selectedIndex: -1
            onCurrentIndexChanged: panel.selectFilterType(selectedIndex)
        }

        Rectangle {
            id: graphFrame
            x: 0.05 * parent.width
            y: (parent.height - height) / 2 - 0.03 * parent.height
            width: 0.775 * parent.width
            height: 0.45 * parent.height
            color: panel.isEQBypassed ? QmlColors.mostlyblackBlue : "transparent"
            border.color: "#095571"
            border.width: 2 * scaleFactor
            radius: 2 * scaleFactor
            opacity: panel.isEQBypassed ? 0.7 : 1

            PEQGraphView {
                id: graphView
                objectName: "graphView"
                anchors.fill: parent
                anchors.margins: 20 * scaleFactor
                grayed: panel.grayed
                opacity: panel.isEQBypassed ? 0.7 : 1

                onGraphNormFreqChanged: panel.graphNormFreq = graphNormFreq
                onGraphNormGainChanged: panel.graphNormGain = graphNormGain
                onGraphNormFilterTypeChanged: panel.followFilterType(graphNormFilterType)
                onCurInternalFilterTypeChanged: panel.followFilterType(curInternalFilterType)
                onGraphNormQChanged: {
                    curNormQ = graphNormQ
                    qSlider.normVal = graphNormQ
                }
            }
        }

        Column {
            id: gainColumn
            anchors.left: graphFrame.right
            anchors.leftMargin: 0.09 * parent.width - width / 2
            y: graphFrame.y - gainReadout.height - 10 * scaleFactor
            spacing: 10 * scaleFactor
            visible: !panel.curBandIsHPF

            Rectangle {
                id: gainReadout
                width: 84 * scaleFactor
                height: 35 * scaleFactor
                color: "#2E363E"
                radius: 5 * scaleFactor
                Text {
                    objectName: "gainReadout"
                    anchors.centerIn: parent
                    text: panel.selectedBand < 0 ? "" : panel.gainReadoutText(gainFader.value)
                    textFormat: Text.PlainText
                    color: "#32B5E4"
                    font.pointSize: 16 * fontFactor
                    // A long value ("-14.8 dB") shrinks to its box rather than spill out.
                    width: parent.width - 6 * scaleFactor
                    horizontalAlignment: Text.AlignHCenter
                    fontSizeMode: Text.HorizontalFit
                    minimumPointSize: 8
                }
            }
            CustomSlider {
                id: gainFader
                objectName: "gainFader"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 20 * scaleFactor
                height: graphFrame.height
                orientation: Qt.Vertical
                from: 0
                to: 1
                handleWidth: 20 * scaleFactor
                handleHeight: 20 * scaleFactor
                backgroundColor: "#2e414f"
                enabled: !panel.grayedBand
                onValueChanged: {
                    if (pressed)
                        panel.applyGain(value)
                }
                Binding on value {
                    value: panel.graphNormGain
                    when: !gainFader.pressed
                    restoreMode: Binding.RestoreNone
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Gain"
                color: "white"
                font.pointSize: 12 * fontFactor
            }
        }

        Column {
            id: lowerControls
            anchors.top: graphFrame.bottom
            anchors.topMargin: 10 * scaleFactor
            anchors.left: graphFrame.left
            width: graphFrame.width
            spacing: 8 * scaleFactor

            Text {
                text: "Frequency"
                color: "white"
                font.pointSize: 12 * fontFactor
            }
            Item {
                width: parent.width
                height: 35 * scaleFactor
                readonly property real edge: 15 * scaleFactor - 10 * scaleFactor

                CustomSlider {
                    id: freqFader
                    objectName: "freqFader"
                    x: panel.dsSelected ? 0.62 * graphFrame.width : parent.edge
                    width: panel.dsSelected ? 0.32 * graphFrame.width
                        : graphFrame.width - 2 * parent.edge - (panel.curBandIsHPF ? 0.444 * graphFrame.width : 0)
                    height: 20 * scaleFactor
                    anchors.verticalCenter: parent.verticalCenter
                    from: 0
                    to: 1
                    handleWidth: 20 * scaleFactor
                    backgroundColor: "#2e414f"
                    enabled: !panel.grayedBand
                    onValueChanged: {
                        if (pressed)
                            panel.applyFreq(value)
                    }
                    Binding on value {
                        value: panel.freqFaderValue(panel.graphNormFreq)
                        when: !freqFader.pressed
                        restoreMode: Binding.RestoreNone
                    }
                }
                Rectangle {
                    anchors.left: freqFader.right
                    anchors.leftMargin: 10 * scaleFactor
                    anchors.verticalCenter: parent.verticalCenter
                    width: 84 * scaleFactor
                    height: 35 * scaleFactor
                    color: "#2E363E"
                    radius: 5 * scaleFactor
                    Text {
                        objectName: "freqReadout"
                        anchors.centerIn: parent
                        text: panel.selectedBand < 0 ? "" : panel.freqReadoutText(panel.freqDisplay(freqFader.value))
                        textFormat: Text.PlainText
                        color: "#32B5E4"
                        font.pointSize: 16 * fontFactor
                        width: parent.width - 6 * scaleFactor
                        horizontalAlignment: Text.AlignHCenter
                        fontSizeMode: Text.HorizontalFit
                        minimumPointSize: 8
                    }
                }
            }

            Text {
                text: "Q"
                color: "white"
                font.pointSize: 12 * fontFactor
                visible: qRow.visible
            }
            Item {
                id: qRow
                width: parent.width
                height: 35 * scaleFactor
                visible: !appState.inMixerMode || (panel.selectedBand >= 0 && panel.selectedBand <= 3)

                EqQSlider {
                    id: qSlider
                    objectName: "qSlider"
                    width: graphFrame.width * 0.5
                    height: parent.height
                    handleWidth: 20 * scaleFactor
                    handleHeight: 20 * scaleFactor
                    slotBackground: "#2e414f"
                    isBypassed: panel.grayedBand
                    onNormValChanged: panel.applyQ(normVal)
                }
                Rectangle {
                    anchors.left: qSlider.right
                    anchors.leftMargin: 10 * scaleFactor
                    width: 84 * scaleFactor
                    height: 35 * scaleFactor
                    color: "#2E363E"
                    radius: 5 * scaleFactor
                    Text {
                        id: qReadout
                        objectName: "qReadout"
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: panel.selectedBand < 0 ? "" : graphView.curQString
                        color: "#32B5E4"
                        font.pointSize: 16 * fontFactor
                        width: parent.width - 6 * scaleFactor
                        horizontalAlignment: Text.AlignHCenter
                        fontSizeMode: Text.HorizontalFit
                        minimumPointSize: 8
                    }
                }
            }

            Item {
                id: ratioRow
                width: parent.width
                height: 35 * scaleFactor
                visible: panel.dsSelected

                // Shown for the de-esser but tied to no model value.
                CustomSlider {
                    id: ratioFader
                    objectName: "ratioFader"
                    width: graphFrame.width * 0.5
                    height: 20 * scaleFactor
                    anchors.verticalCenter: parent.verticalCenter
                    from: 0
                    to: 1
                    handleWidth: 20 * scaleFactor
                    backgroundColor: "#2e414f"
                }
                Text {
                    objectName: "ratioReadout"
                    x: ratioFader.x + ratioFader.position * ratioFader.width
                    anchors.top: ratioFader.bottom
                    text: panel.ratioReadoutText(Math.pow(10, -6 + ratioFader.value * 6))
                    textFormat: Text.PlainText
                    color: "#32B5E4"
                    font.pointSize: 12 * fontFactor
                }
            }
        }
    }
}
