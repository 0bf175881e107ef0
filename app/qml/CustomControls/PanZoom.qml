import QtQuick 2.15
import QtGraphicalEffects 1.15

// A small pan control that shows an enlarged one while it is held.
Item {
    id: zoom

    property real from: 0
    property real to: 1
    property real value: 0
    property real stepSize: 0.1
    property string label: "Pan"
    property alias panControl: bigPan
    readonly property real position: bigPan.position

    width: 75 * scaleFactor
    height: 52 * scaleFactor

    // The small control only shows the value: the held, enlarged one takes
    // the input.
    PanFace {
        objectName: "panFace"
        readonly property real span: zoom.to - zoom.from
        anchors.centerIn: parent
        position: span === 0 ? 0 : Math.max(0, Math.min(1, (zoom.value - zoom.from) / span))
        label: zoom.label
        opacity: bigPan.mousePressed ? 0 : 1
    }

    ZoomFrame {
        home: zoom
        width: 172 * scaleFactor
        height: 86 * scaleFactor
        pressed: bigPan.mousePressed

        Rectangle {
            id: panel
            anchors.fill: parent
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.5)
            border.color: "black"
        }

        DropShadow {
            anchors.fill: panel
            source: panel
            // Drawn only while held: a hidden shadow still costs a shader per
            // control in every frame.
            visible: bigPan.mousePressed
            verticalOffset: 10
            color: Qt.rgba(0, 0, 0, 0.35)
        }

        PanControl {
            id: bigPan
            objectName: "zoomedPan"
            anchors.centerIn: parent
            zoom: true
            from: zoom.from
            to: zoom.to
            value: zoom.value
            stepSize: zoom.stepSize
            label: zoom.label
            onValueChanged: {
                if (mousePressed)
                    zoom.value = value
            }
        }
    }
}
