import QtQuick 2.15
import "Utils.js" as Utils

// The delay of an effect return. It has no tempo row: the tempo is tapped
// and shown on the channel's effect panel.
FxGlobalSettings {
    objectName: "delayGlobalSettings"
    title: "Global Delay"
    rows: [
        { "label": "Delay Length", "text": v => Utils.vToDelayTime(v) },
        { "label": "Length Subdivision", "text": v => Utils.strDelayRatio(2 * v) },
        { "label": "Feedback Amount", "text": percent },
        { "label": "LPF", "text": v => Utils.vToDelayLPF(v) + "Hz" }
    ]
}
