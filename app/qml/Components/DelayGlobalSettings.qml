import QtQuick 2.15
import "Utils.js" as Utils

// The delay of an effect return; its tempo is tapped on the channel's
// effect panel.
FxGlobalSettings {
    id: delaySettings
    objectName: "delayGlobalSettings"
    title: "Global Delay"
    rows: [
        { "label": "Delay Length", "text": v => Utils.vToDelayTime(v) },
        { "label": "Length Subdivision", "text": v => Utils.strDelayRatio(2 * v) },
        { "label": "Feedback Amount", "text": percent },
        { "label": "LPF", "text": v => Utils.vToDelayLPF(v) + "Hz" }
    ]
    footer: Component {
        BpmReadout {
            fxModel: delaySettings.fxChannel
            tempoParameter: delaySettings.parameters[4] || ""
        }
    }
}
