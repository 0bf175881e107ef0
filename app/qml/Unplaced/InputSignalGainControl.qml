import QtQuick 2.15
import "../CustomControls"
import "../controls"

// An input's gain strip of the earlier design: the MIC/LINE choice, asked
// for before switching to MIC, above a gain strip.
SignalGainControl {
    id: root

    // true for LINE.
    property bool lineInput: true
    readonly property alias warning: warning

    signal lineInputChosen(bool line)

    Row {
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4 * scaleFactor
        Repeater {
            model: ["MIC", "LINE"]
            delegate: ImageButton {
                objectName: modelData === "MIC" ? "micChoice" : "lineChoice"
                width: 46 * scaleFactor
                height: 26 * scaleFactor
                text: modelData
                buttonText.font.pointSize: 9 * fontFactor
                backgroundRect.color: (modelData === "LINE") === root.lineInput ? "#095571" : "#373A3C"
                onClicked: {
                    if (modelData === "LINE")
                        root.lineInputChosen(true)
                    else if (root.lineInput)
                        warning.open()
                }
            }
        }
    }

    PopupBase {
        id: warning
        objectName: "inputWarning"
        parent: root
        text: "WARNING!\n\nSwitching this input to MIC may significantly increase the gain.\nDo you wish to continue?"
        Connections {
            target: warning.okButton
            function onClicked() {
                root.lineInputChosen(false)
            }
        }
    }
}
