import QtQuick 2.15
import QtQuick.Controls 2.15

// A horizontal pan slider dragged one step per stepSize of its width, with a
// line from the centre to the handle. It takes no press while another slider,
// dial or pan control is held.
Item {
    id: pan

    property alias from: slider.from
    property alias to: slider.to
    property alias value: slider.value
    property alias stepSize: slider.stepSize
    property alias position: slider.position
    property bool mousePressed: false
    property color backgroundColor: "#2e414f"
    property color handleColor: "#33b5e5"
    property color leftFillColor: "#33b5e5"
    property color rightFillColor: "#33b5e5"
    property string leftString: "L"
    property string rightString: "R"
    property string label: "Pan"
    property bool zoom: false

    width: (zoom ? 129 : 75) * scaleFactor
    height: (zoom ? 70 : 52) * scaleFactor
    enabled: mixerModel.pressedSlidersCount <= 0 || mousePressed

    function increase() { slider.increase() }
    function decrease() { slider.decrease() }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        text: pan.label
        textFormat: Text.PlainText
        font.pointSize: 16 * fontFactor
        color: pan.zoom ? "white" : "#657280"
    }

    Slider {
        id: slider
        x: 0
        y: (pan.zoom ? 35 : 30) * scaleFactor - topPadding
        width: pan.width
        height: handleItem.height
        padding: 0
        enabled: false

        readonly property Item handleItem: handle

        background: Item {
            Rectangle {
                id: track
                width: slider.width
                height: (pan.zoom ? 10 : 5) * scaleFactor
                anchors.verticalCenter: parent.verticalCenter
                color: pan.backgroundColor
            }
            Rectangle {
                readonly property real handleCentre: slider.handle.x + slider.handle.width / 2
                x: Math.min(handleCentre, track.width / 2)
                width: Math.abs(handleCentre - track.width / 2)
                height: pan.zoom ? 5 : 3
                anchors.verticalCenter: parent.verticalCenter
                color: handleCentre < track.width / 2 ? pan.leftFillColor : pan.rightFillColor
            }
        }

        handle: Rectangle {
            x: slider.visualPosition * (slider.width - width)
            y: 0
            width: (pan.zoom ? 10 : 6) * scaleFactor
            height: (pan.zoom ? 44 : 21) * scaleFactor
            radius: 5
            color: pan.handleColor
        }
    }

    Text {
        anchors.left: parent.left
        anchors.top: slider.bottom
        text: pan.leftString
        textFormat: Text.PlainText
        font.pointSize: 12 * fontFactor
        color: "#657280"
    }

    Text {
        anchors.right: parent.right
        anchors.top: slider.bottom
        text: pan.rightString
        textFormat: Text.PlainText
        font.pointSize: 12 * fontFactor
        color: "#657280"
    }

    MouseArea {
        anchors.fill: parent
        preventStealing: true
        property real lastX: 0

        onPressed: {
            mixerModel.pressedSlidersCount = Math.min(10, mixerModel.pressedSlidersCount + 1)
            pan.mousePressed = true
            lastX = mouse.x
        }
        onPositionChanged: {
            var step = pan.width * pan.stepSize
            if (step <= 0)
                return
            var steps = Math.floor(Math.abs(mouse.x - lastX) / step)
            if (steps < 1)
                return
            for (var i = 0; i < steps; ++i) {
                if (mouse.x > lastX)
                    pan.increase()
                else
                    pan.decrease()
            }
            lastX = mouse.x
        }
        onReleased: {
            mixerModel.pressedSlidersCount = Math.max(0, mixerModel.pressedSlidersCount - 1)
            pan.mousePressed = false
        }
    }
}
