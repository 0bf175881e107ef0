import QtQuick 2.15
import "Utils.js" as Utils

// The chorus's settings: detune, density and low-pass.
FxSettingsGroup {
    id: group
    title: "Global Chorus"

    FxParameterRow {
        label: "Detune"
        fxModel: group.fxModel
        parameter: group.parameters[0] || ""
        valueText: Math.round(200 * modelValue - 100) + " c"
    }
    FxParameterRow {
        label: "Density"
        fxModel: group.fxModel
        parameter: group.parameters[1] || ""
        valueText: Utils.percentText(modelValue)
    }
    FxParameterRow {
        label: "LPF"
        fxModel: group.fxModel
        parameter: group.parameters[2] || ""
        valueText: Utils.vToLPF(modelValue) + "Hz"
    }
}
