import QtQuick 2.15
import "../CustomControls"
import "Utils.js" as Utils

// The delay's settings: length or subdivision, feedback, low-pass and the
// tempo, which taps on "Tap" set through the embedding panel.
FxSettingsGroup {
    id: group
    title: "Global Delay"

    // A tap on "Tap", at the time it ended (ms).
    signal tapped(real time)

    FxParameterRow {
        label: "Delay Length"
        fxModel: group.fxModel
        parameter: "delayLength"
        valueText: modelValue === 0 ? "*DIV*" : Utils.delayTimeMs(modelValue) + " ms"
    }
    FxParameterRow {
        label: "Length Subdivision"
        fxModel: group.fxModel
        parameter: "delayDiv"
        valueText: Utils.strDelayRatio(2 * modelValue)
    }
    FxParameterRow {
        label: "Feedback Amount"
        fxModel: group.fxModel
        parameter: "delayFback"
        valueText: Utils.percentText(modelValue)
    }
    FxParameterRow {
        label: "LPF"
        fxModel: group.fxModel
        parameter: "delayLPF"
        valueText: Utils.vToDelayLPF(modelValue) + "Hz"
    }

    Item {
        width: parent.width
        height: 50 * scaleFactor

        Text {
            id: bpmCaption
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 180 * scaleFactor
            text: "BPM"
            color: "#2E414F"
            font.pointSize: 14 * fontFactor
        }

        Rectangle {
            anchors.left: bpmCaption.right
            anchors.verticalCenter: parent.verticalCenter
            width: 100 * scaleFactor
            height: 36 * scaleFactor
            radius: 3 * scaleFactor
            color: "#2E363E"

            Text {
                objectName: "bpmText"
                anchors.centerIn: parent
                readonly property var fx: group.fxModel
                // No tempo until the mixer reports one or a tap sets it.
                readonly property bool known: !!fx && fx.delayBPM !== undefined
                                              && (fx.knownValues === undefined || fx.knownValues.indexOf("delayBPM") >= 0)
                text: known ? fx.delayBPM : "–"
                textFormat: Text.PlainText
                color: "#32B5E4"
                font.pointSize: 14 * fontFactor
            }
        }

        ImageButton {
            id: tapButton
            objectName: "tapButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 100 * scaleFactor
            height: 40 * scaleFactor
            text: "Tap"
            backgroundRect.radius: 5 * scaleFactor
            backgroundRect.color: "#082037"
            backgroundRect.border.color: "#657280"
            backgroundRect.border.width: 1
            buttonText.font.pointSize: 16 * fontFactor
            onPressed: {
                backgroundRect.border.width = 2
                buttonText.font.pointSize = 18 * fontFactor
            }
            onReleased: {
                backgroundRect.border.width = 1
                buttonText.font.pointSize = 16 * fontFactor
                group.tapped(Date.now())
            }
        }
    }
}
