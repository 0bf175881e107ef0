import QtQuick 2.15
import QtQml 2.15
import QvControls 1.0

// The Q control: two handles that close in on each other as Q rises, the
// width between them standing for the band's width.
Item {
    id: slider

    property color slotBackground: "black"
    property real handleWidth: 20 * scaleFactor
    property real handleHeight: 20 * scaleFactor
    property int orientation: 0
    property real normVal: 0
    property bool isBypassed: false
    property color handleColor: isBypassed ? Qt.darker("#33B5E5") : "#33B5E5"
    property color handleBorderColor: isBypassed ? QmlColors.darkBlue : QmlColors.lightBlue
    property real sliderWidth: 5 * scaleFactor

    readonly property real handleSize: orientation === 0 ? handleWidth : handleHeight
    readonly property real maxXl: width / 2 - handleSize
    readonly property real minXr: width / 2 + 6 * scaleFactor
    readonly property real maxX: width - handleSize

    function setMouseActive(active) {
        mixerModel.mouseActive = active
    }

    Rectangle {
        anchors.centerIn: parent
        width: slider.width - slider.handleSize
        height: slider.sliderWidth
        color: slider.slotBackground
    }

    Rectangle {
        x: left.x + left.width / 2
        anchors.verticalCenter: parent.verticalCenter
        width: right.x - left.x
        height: slider.sliderWidth
        color: slider.handleBorderColor
    }

    Repeater {
        model: [left, right]
        delegate: Rectangle {
            x: modelData.x - modelData.width / 2
            y: modelData.y - modelData.height / 2
            width: 2 * modelData.width
            height: 2 * modelData.height
            radius: width / 2
            color: slider.handleColor
            opacity: 0.5
        }
    }

    // The handles follow normVal unless held.
    Binding {
        target: left
        property: "x"
        value: slider.normVal * slider.maxXl
        when: !leftArea.drag.active
        restoreMode: Binding.RestoreNone
    }
    Binding {
        target: right
        property: "x"
        value: (1 - slider.normVal) * (slider.maxX - slider.minXr) + slider.minXr
        when: !rightArea.drag.active
        restoreMode: Binding.RestoreNone
    }

    Rectangle {
        id: left
        objectName: "leftHandle"
        anchors.verticalCenter: parent.verticalCenter
        width: slider.handleSize
        height: slider.handleSize
        radius: width / 2
        color: slider.handleColor

        MouseArea {
            id: leftArea
            anchors.fill: parent
            drag.target: left
            drag.axis: Drag.XAxis
            drag.minimumX: 0
            drag.maximumX: slider.maxXl
            onPressed: slider.setMouseActive(true)
            onReleased: slider.setMouseActive(false)
        }
        onXChanged: {
            if (leftArea.drag.active && slider.maxXl > 0)
                slider.normVal = x / slider.maxXl
        }
    }

    Rectangle {
        id: right
        objectName: "rightHandle"
        anchors.verticalCenter: parent.verticalCenter
        width: slider.handleSize
        height: slider.handleSize
        radius: width / 2
        color: slider.handleColor

        MouseArea {
            id: rightArea
            anchors.fill: parent
            drag.target: right
            drag.axis: Drag.XAxis
            drag.minimumX: slider.minXr
            drag.maximumX: slider.maxX
            onPressed: slider.setMouseActive(true)
            onReleased: slider.setMouseActive(false)
        }
        onXChanged: {
            if (rightArea.drag.active && slider.maxX > slider.minXr)
                slider.normVal = 1 - (x - slider.minXr) / (slider.maxX - slider.minXr)
        }
    }
}
