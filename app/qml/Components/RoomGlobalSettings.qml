import QtQuick 2.15
import "Utils.js" as Utils

// The room of an effect return.
FxGlobalSettings {
    objectName: "roomGlobalSettings"
    title: "Global Room"
    rows: [
        { "label": "Room Time", "property": "roomTime", "text": v => Utils.vToRoomTime(v) + "ms" },
        { "label": "HF Damping", "property": "roomHF", "text": percent },
        { "label": "Bass Gain", "property": "roomBass", "text": percent },
        { "label": "Room LowPass", "property": "roomLPF", "text": v => Utils.vToLPF(v) + "Hz" },
        { "label": "High Pass Filter", "property": "roomHPF", "text": v => Utils.vToHPF(v) + "Hz" }
    ]
}
