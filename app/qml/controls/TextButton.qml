import QtQuick 2.15
import QvControls 1.0

// A framed text button with three colour sets: available ("off"), active
// ("on") and unavailable ("disabled"). A toggling button flips buttonUp on
// each click.
Item {
    id: button

    property string buttonText
    property color textColor: available.textColor
    property color borderColor: available.borderColor
    property color backgroundColor: available.backgroundColor
    property real buttonFontSize: fs12
    readonly property real textHeight: label.paintedHeight
    readonly property real textWidth: label.paintedWidth
    property real lineHt: 1.0
    property ButtonColorSet available: ButtonColorSet {
        text: button.buttonText
        borderColor: QmlColors.cyan
        backgroundColor: "transparent"
        textColor: QmlColors.cyan
    }
    property ButtonColorSet unavailable: ButtonColorSet {
        text: button.buttonText
        borderColor: QmlColors.gray77
        backgroundColor: QmlColors.gray45
        textColor: QmlColors.gray77
    }
    property ButtonColorSet active: ButtonColorSet {
        text: button.buttonText
        borderColor: QmlColors.cyan
        backgroundColor: QmlColors.halfCyan
        textColor: QmlColors.white
    }
    property bool toggle: true
    property bool buttonUp: true
    property real fontscaling: 1.0
    property int rndstate: QmlEnums.MoreSquare

    signal btnClicked

    state: !enabled ? "disabled" : buttonUp ? "off" : "on"
    states: [
        State {
            name: "on"
            PropertyChanges { target: label; text: button.active.text }
            PropertyChanges {
                target: button
                textColor: button.active.textColor
                borderColor: button.active.borderColor
                backgroundColor: button.active.backgroundColor
            }
        },
        State {
            name: "off"
            PropertyChanges { target: label; text: button.available.text }
            PropertyChanges {
                target: button
                textColor: button.available.textColor
                borderColor: button.available.borderColor
                backgroundColor: button.available.backgroundColor
            }
        },
        State {
            name: "disabled"
            PropertyChanges { target: label; text: button.unavailable.text }
            PropertyChanges {
                target: button
                textColor: button.unavailable.textColor
                borderColor: button.unavailable.borderColor
                backgroundColor: button.unavailable.backgroundColor
            }
        }
    ]

    Rectangle {
        id: body
        anchors.verticalCenter: parent.verticalCenter
        width: button.width
        height: Math.max(button.height, button.buttonFontSize + 4 * qResolution.visibleRatio)
        border.width: 2 * scaleFactor
        radius: button.rndstate === QmlEnums.MoreSquare ? 5 : height / 2
        color: button.backgroundColor
        border.color: button.borderColor

        Text {
            id: label
            objectName: "buttonLabel"
            anchors.centerIn: parent
            text: button.buttonText
            textFormat: Text.PlainText
            color: button.textColor
            font.pointSize: button.buttonFontSize > 0 ? button.buttonFontSize : 10 * qResolution.visibleRatio
            lineHeight: button.lineHt
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            // A text wider than the button shrinks to 90 % of its width.
            scale: implicitWidth > button.width && implicitWidth > 0 ? 0.9 * button.width / implicitWidth : 1.0
        }
    }

    FingerMouseArea {
        enabled: button.enabled
        onClicked: {
            if (button.toggle)
                button.buttonUp = !button.buttonUp
            button.btnClicked()
        }
    }
}
