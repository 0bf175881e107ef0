import QtQuick 2.15
import QtQuick.Layouts 1.15

// The settings of an effect return's effect: a title with the effect's
// preset, then one row per parameter. Each row names the return's property
// it edits and turns the value into its text.
Item {
    id: settings

    // The effect return (a GlobalFXModel).
    property QtObject fxChannel: null
    property alias title: title.text
    // { label, text: function(value) } per parameter, in the order of the
    // return's parameters.
    property var rows: []
    // The return's parameters, by property name, in the order of the rows.
    readonly property var parameters: fxChannel && fxChannel.parameters ? fxChannel.parameters : []
    property alias presetChooser: presetChooser
    // How long a held slider waits before writing its position.
    property int writeInterval: 20

    function percent(v) {
        return Math.round(v * 100) + "%"
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 10 * scaleFactor
        spacing: 18 * scaleFactor

        RowLayout {
            Layout.fillWidth: true

            Text {
                id: title
                objectName: "settingsTitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                color: "white"
                font.pointSize: 20 * fontFactor
            }

            FxPresetChooser {
                id: presetChooser
                objectName: "fxPresetButton"
                Layout.preferredWidth: width
                Layout.preferredHeight: height
                preset: settings.fxChannel ? settings.fxChannel.fxReturnsPreset : null
            }
        }

        Repeater {
            // By count: a list model would copy the rows without their functions.
            model: settings.rows.length

            FxParameterRow {
                readonly property var row: settings.rows[index]
                Layout.fillWidth: true
                fxModel: settings.fxChannel
                parameter: settings.parameters[index] || ""
                label: row.label
                valueText: row.text(modelValue)
                paceInterval: settings.writeInterval
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
