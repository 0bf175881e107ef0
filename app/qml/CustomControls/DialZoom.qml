import QtQuick 2.15
import QtGraphicalEffects 1.15

// A small dial that shows an enlarged dial with its value while it is held.
Item {
    id: zoom

    property real from: 0
    property real to: 1
    property real value: 0
    property real stepSize: 0.1
    readonly property string displayValue: bigDial.value.toFixed(2)
    property string controlName: "Preamp"
    property string units
    // What the enlarged dial shows; an owner with a unit of its own sets it.
    property string valueText: displayValue + (units.length > 0 ? " " + units : "")
    readonly property real position: bigDial.position

    width: 75 * scaleFactor
    height: 52 * scaleFactor

    // The small dial only shows the value: the held, enlarged one takes the
    // input.
    DialFace {
        id: smallDial
        objectName: "dialFace"
        readonly property real span: zoom.to - zoom.from
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height)
        height: width
        angle: -140 + 280 * (span === 0 ? 0 : Math.max(0, Math.min(1, (zoom.value - zoom.from) / span)))
        opacity: bigDial.mousePressed ? 0 : 1
    }

    ZoomFrame {
        id: frame
        home: zoom
        width: 188 * scaleFactor
        height: width
        pressed: bigDial.mousePressed

        Rectangle {
            id: circle
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.5)
            border.color: "black"
        }

        // Made only while held: a shadow is a chain of shader items that
        // every strip would otherwise build with its dial.
        Loader {
            anchors.fill: circle
            active: frame.pressed
            sourceComponent: DropShadow {
                source: circle
                verticalOffset: 10
                color: Qt.rgba(0, 0, 0, 0.35)
            }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 9 * scaleFactor
            text: zoom.controlName
            textFormat: Text.PlainText
            color: "white"
            font.pointSize: 16 * fontFactor
        }

        DialControl {
            id: bigDial
            objectName: "zoomedDial"
            anchors.centerIn: parent
            width: 111
            height: 109
            zoom: true
            from: zoom.from
            to: zoom.to
            value: zoom.value
            stepSize: zoom.stepSize
            onMoved: zoom.value = value
            onValueChanged: {
                if (mousePressed)
                    zoom.value = value
            }
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.top
            width: 99 * scaleFactor
            height: 31 * scaleFactor
            color: "#32B5E4"
            border.color: "#095571"
            radius: 8
            Text {
                anchors.centerIn: parent
                text: zoom.valueText
                textFormat: Text.PlainText
                color: "#1F2C41"
                font.pointSize: 20 * fontFactor
            }
        }
    }
}
