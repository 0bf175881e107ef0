import QtQuick 2.15
import "../CustomControls"
import "../Components"

// The feedback-suppression panel of the earlier strip design. Its controls
// report what was pressed; the owner acts.
Rectangle {
    id: root

    property bool bypassed: false
    property bool liveMode: false
    property bool locked: false
    property real sensitivity: 0.5

    signal bypassClicked
    signal modeClicked(bool live)
    signal lockClicked
    signal sensitivityMoved(real value)
    signal clearFixed
    signal clearAll
    signal clearLive

    component PanelButton: ImageButton {
        property bool on: false
        width: 110 * scaleFactor
        height: 34 * scaleFactor
        buttonText.font.pointSize: 10 * fontFactor
        backgroundRect.color: on ? "#095571" : "#373A3C"
        backgroundRect.radius: 4 * scaleFactor
    }

    color: "#071623"
    implicitWidth: 380 * scaleFactor
    implicitHeight: 300 * scaleFactor

    Column {
        anchors.centerIn: parent
        spacing: 10 * scaleFactor

        PanelButton {
            objectName: "zvfBypass"
            text: "BYPASS"
            on: root.bypassed
            onClicked: root.bypassClicked()
        }
        Row {
            spacing: 8 * scaleFactor
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "MODE"
                color: "white"
                font.pointSize: 10 * fontFactor
            }
            PanelButton {
                objectName: "zvfFixed"
                text: "FIXED"
                on: !root.liveMode
                onClicked: root.modeClicked(false)
            }
            PanelButton {
                objectName: "zvfLive"
                text: "LIVE"
                on: root.liveMode
                onClicked: root.modeClicked(true)
            }
        }
        PanelButton {
            objectName: "zvfLock"
            text: "LOCK"
            on: root.locked
            onClicked: root.lockClicked()
        }
        Text {
            text: "SENSITIVITY"
            color: "white"
            font.pointSize: 10 * fontFactor
        }
        CustomSlider {
            objectName: "zvfSensitivity"
            width: 340 * scaleFactor
            height: 30 * scaleFactor
            orientation: Qt.Horizontal
            value: root.sensitivity
            onValueChanged: {
                if (pressed)
                    root.sensitivityMoved(value)
            }
        }
        Row {
            spacing: 8 * scaleFactor
            PanelButton {
                objectName: "zvfClearFixed"
                text: "CLEAR FIXED"
                onClicked: root.clearFixed()
            }
            PanelButton {
                objectName: "zvfClearAll"
                text: "CLEAR ALL"
                onClicked: root.clearAll()
            }
            PanelButton {
                objectName: "zvfClearLive"
                text: "CLEAR LIVE"
                onClicked: root.clearLive()
            }
        }
    }
}
