import QtQuick 2.15
import "Utils.js" as Utils

// The room of an effect return.
FxGlobalSettings {
    objectName: "roomGlobalSettings"
    title: "Global Room"
    rows: [
        { "label": "Room Time", "text": v => Utils.vToRoomTime(v) + "ms" },
        { "label": "HF Damping", "text": percent },
        { "label": "Bass Gain", "text": percent },
        { "label": "Room LowPass", "text": v => Utils.vToLPF(v) + "Hz" },
        { "label": "High Pass Filter", "text": v => Utils.vToHPF(v) + "Hz" }
    ]
}
