import QtQuick 2.15
import "../CustomControls"
import "Utils.js" as Utils

// The delay's settings: length or subdivision, feedback, low-pass and the
// tempo, which taps on "Tap" set through the embedding panel.
FxSettingsGroup {
    id: group
    title: "Global Delay"

    // A tap on "Tap", at the time it ended (ms).
    signal tapped(real time)

    FxParameterRow {
        label: "Delay Length"
        fxModel: group.fxModel
        parameter: group.parameters[0] || ""
        valueText: modelValue === 0 ? "*DIV*" : Utils.delayTimeMs(modelValue) + " ms"
    }
    FxParameterRow {
        label: "Length Subdivision"
        fxModel: group.fxModel
        parameter: group.parameters[1] || ""
        valueText: Utils.strDelayRatio(2 * modelValue)
    }
    FxParameterRow {
        label: "Feedback Amount"
        fxModel: group.fxModel
        parameter: group.parameters[2] || ""
        valueText: Utils.percentText(modelValue)
    }
    FxParameterRow {
        label: "LPF"
        fxModel: group.fxModel
        parameter: group.parameters[3] || ""
        valueText: Utils.vToDelayLPF(modelValue) + "Hz"
    }

    BpmReadout {
        width: parent.width
        fxModel: group.fxModel
        tempoParameter: group.parameters[4] || ""

        ImageButton {
            id: tapButton
            objectName: "tapButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 100 * scaleFactor
            height: 40 * scaleFactor
            text: "Tap"
            backgroundRect.radius: 5 * scaleFactor
            backgroundRect.color: "#082037"
            backgroundRect.border.color: "#657280"
            backgroundRect.border.width: 1
            buttonText.font.pointSize: 16 * fontFactor
            onPressed: {
                backgroundRect.border.width = 2
                buttonText.font.pointSize = 18 * fontFactor
            }
            onReleased: {
                backgroundRect.border.width = 1
                buttonText.font.pointSize = 16 * fontFactor
                group.tapped(Date.now())
            }
        }
    }
}
