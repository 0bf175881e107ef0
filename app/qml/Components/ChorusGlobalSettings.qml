import QtQuick 2.15
import "Utils.js" as Utils

// The chorus of an effect return.
FxGlobalSettings {
    objectName: "chorusGlobalSettings"
    title: "Global Chorus"
    rows: [
        { "label": "Detune", "text": v => Math.round(200 * v - 100) + "c" },
        { "label": "Density", "text": percent },
        { "label": "LPF", "text": v => Utils.vToLPF(v) + "Hz" }
    ]
}
