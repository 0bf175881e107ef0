import QtQuick 2.15
import QtQml 2.15

// A slider of the dynamics page bound to one of the channel model's
// dynamics values: it follows the value while not held and writes it every
// interval while held; its box shows the value the model holds.
PanelSlider {
    id: slider

    property var page: null
    // "ratio", "gate", "gain", "threshold", "attack" or "release".
    property string parameter
    readonly property var channel: page ? page.m : null
    readonly property var names: ({
        "ratio": ["dynRatio", "setDynRatio"],
        "gate": ["gateThreshold", "setGateThreshold"],
        "gain": ["dynGain", "setDynGain"],
        "threshold": ["dynThreshold", "setDynThreshold"],
        "attack": ["dynAttack", "setDynAttack"],
        "release": ["dynRelease", "setDynRelease"]
    })[parameter]
    readonly property real modelValue: channel && names ? channel[names[0]] : 0

    function valueText(v) {
        if (!page)
            return ""
        switch (parameter) {
        case "ratio":
            return page.ratioText(v)
        case "gate":
            return page.gateText(v)
        case "gain":
            return page.gainText(v)
        case "threshold":
            return page.thresholdText(v)
        case "attack":
            return page.attackTime(v).toFixed(0) + "ms"
        case "release":
            return page.releaseTime(v).toFixed(0) + "ms"
        }
        return ""
    }

    text: valueText(modelValue)
    sendInterval: page ? page.sliderInterval : 0
    sendRepeats: true
    onSend: {
        if (channel && names)
            channel[names[1]](position)
    }

    Binding {
        target: slider
        property: "value"
        value: slider.modelValue
        when: !slider.pressed
        restoreMode: Binding.RestoreNone
    }
}
