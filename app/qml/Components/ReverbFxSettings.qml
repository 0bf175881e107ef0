import QtQuick 2.15
import "Utils.js" as Utils

// The settings of a reverb, or of a room, whose rows read the same: time,
// damping, bass gain and filters.
FxSettingsGroup {
    id: group

    // "reverb" or "room": which time the first row shows.
    property string kind: "reverb"

    title: "Global Reverb"

    FxParameterRow {
        label: "Reverb Time"
        fxModel: group.fxModel
        parameter: group.parameters[0] || ""
        valueText: (group.kind === "room" ? Utils.vToRoomTime(modelValue) : Utils.vToReverbTime(modelValue)) + " ms"
    }
    FxParameterRow {
        label: "HF Damping"
        fxModel: group.fxModel
        parameter: group.parameters[1] || ""
        valueText: Utils.percentText(modelValue)
    }
    FxParameterRow {
        label: "Bass Gain"
        fxModel: group.fxModel
        parameter: group.parameters[2] || ""
        valueText: Utils.percentText(modelValue)
    }
    FxParameterRow {
        label: "LPF"
        fxModel: group.fxModel
        parameter: group.parameters[3] || ""
        valueText: Utils.vToLPF(modelValue) + "Hz"
    }
    FxParameterRow {
        label: "HPF"
        fxModel: group.fxModel
        parameter: group.parameters[4] || ""
        valueText: Utils.vToHPF(modelValue) + "Hz"
    }
}
