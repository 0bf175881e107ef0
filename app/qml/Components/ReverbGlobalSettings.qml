import QtQuick 2.15
import "Utils.js" as Utils

// The reverb of an effect return.
FxGlobalSettings {
    objectName: "reverbGlobalSettings"
    title: "Global Reverb"
    rows: [
        { "label": "Reverb Time", "text": v => Utils.vToReverbTime(v) + "ms" },
        { "label": "HF Damping", "text": percent },
        { "label": "Bass Gain", "text": percent },
        { "label": "Reverb LowPass", "text": v => Utils.vToLPF(v) + "Hz" },
        { "label": "High Pass Filter", "text": v => Utils.vToHPF(v) + "Hz" }
    ]
}
