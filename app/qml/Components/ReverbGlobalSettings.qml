import QtQuick 2.15
import "Utils.js" as Utils

// The reverb of an effect return.
FxGlobalSettings {
    objectName: "reverbGlobalSettings"
    title: "Global Reverb"
    rows: [
        { "label": "Reverb Time", "property": "reverbTime", "text": v => Utils.vToReverbTime(v) + "ms" },
        { "label": "HF Damping", "property": "reverbHF", "text": percent },
        { "label": "Bass Gain", "property": "reverbBass", "text": percent },
        { "label": "Reverb LowPass", "property": "reverbLPF", "text": v => Utils.vToLPF(v) + "Hz" },
        { "label": "High Pass Filter", "property": "reverbHPF", "text": v => Utils.vToHPF(v) + "Hz" }
    ]
}
