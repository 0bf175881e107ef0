import QtQuick 2.15
import "../Components"

// A drawing of the mixer's back panel: the aux outputs, the inputs in two
// rows and the main outputs. Clicking a jack selects it.
Rectangle {
    id: panel

    // Inputs by row; outputs 0 and 1 are the mains, 2 onward the aux outputs.
    property int selectedInput: -1
    property int selectedOutput: -1
    readonly property int numAux: mixerModel.numAux
    readonly property int numInputs: mixerModel.numInputs
    readonly property int firstRowCount: Math.floor(numInputs / 2)
    // The last four inputs sit apart at the end of the second row.
    readonly property int lastCount: Math.min(4, numInputs - firstRowCount)
    readonly property int middleCount: numInputs - firstRowCount - lastCount
    readonly property real jackWidth: 60 * scaleFactor
    readonly property real jackHeight: 80 * scaleFactor

    function auxLabel(i) {
        const labels = mixerModel.auxLabels
        return labels && i < labels.length ? String(labels[i]) : ""
    }

    color: "#02080e"
    implicitWidth: content.implicitWidth + 40 * scaleFactor
    implicitHeight: content.implicitHeight + 40 * scaleFactor

    component SectionTitle: Text {
        color: "#A9A9A9"
        font.pointSize: 11 * fontFactor
    }

    component InputJack: PanelJack {
        property int input: 0
        objectName: "inputJack" + (input + 1)
        width: panel.jackWidth
        height: panel.jackHeight
        isCombo: true
        label: mixerModel.inputLabel(input)
        number: input + 1
        isSelected: panel.selectedInput === input
        onJackClicked: panel.selectedInput = input
    }

    component OutputJack: PanelJack {
        property int output: 0
        width: panel.jackWidth
        height: panel.jackHeight
        isOutput: true
        isSelected: panel.selectedOutput === output
        onJackClicked: panel.selectedOutput = output
    }

    Column {
        id: content
        anchors.centerIn: parent
        spacing: 16 * scaleFactor

        Row {
            spacing: 60 * scaleFactor

            Column {
                spacing: 8 * scaleFactor
                SectionTitle { text: "AUX OUTPUTS" }
                Row {
                    spacing: 10 * scaleFactor
                    Repeater {
                        model: panel.numAux
                        OutputJack {
                            objectName: "auxJack" + (index + 1)
                            output: index + 2
                            number: index + 1
                            label: panel.auxLabel(index)
                        }
                    }
                }
            }

            Column {
                spacing: 8 * scaleFactor
                SectionTitle { text: "MASTER OUTPUTS" }
                // Wider apart: their labels are wider than a jack.
                Row {
                    spacing: 50 * scaleFactor
                    OutputJack { objectName: "leftMainsJack"; output: 0; label: "LEFT MAINS" }
                    OutputJack { objectName: "rightMainsJack"; output: 1; label: "RIGHT MAINS" }
                }
            }
        }

        SectionTitle { text: "INPUTS" }

        Row {
            spacing: 10 * scaleFactor
            Repeater {
                model: panel.firstRowCount
                InputJack { input: index }
            }
        }

        Row {
            spacing: 10 * scaleFactor
            Repeater {
                model: panel.middleCount
                InputJack { input: panel.firstRowCount + index }
            }
            Item {
                width: 30 * scaleFactor
                height: 1
                visible: panel.middleCount > 0
            }
            Repeater {
                model: panel.lastCount
                InputJack { input: panel.numInputs - panel.lastCount + index }
            }
        }
    }
}
