import QtQuick 2.15
import QvControls 1.0

// The preset name of a compact strip with previous and next arrows, and the
// handle that shows or hides the strip's controls.
Rectangle {
    id: pane

    property var model: null
    property string presetName: model ? model.presetName : "PRESET"
    property color fillcolor: QmlColors.halfCyan
    property color labelColor: QmlColors.white
    property color borderColor: QmlColors.cyan
    property real labelPixelSize: fs12
    property real pointerWidth: 0.19 * width
    property bool handleVisible: (appState.inMixerMode && !mixerModel.editMixer) || !appState.inMixerMode

    anchors.fill: parent
    radius: 5 * qResolution.visibleRatio
    border.width: 2 * qResolution.visibleRatio
    border.color: borderColor
    color: fillcolor

    // Takes every press so nothing below the pane reacts.
    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        id: handle
        objectName: "handle"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 0.04 * pane.height
        width: 0.2 * pane.width
        height: 3
        color: pane.borderColor
        visible: pane.handleVisible
        MouseArea {
            anchors.centerIn: parent
            width: parent.width
            height: 20 * scaleFactor
            onPressed: if (pane.model) pane.model.setShowControls(!pane.model.showControls)
        }
    }

    component Pointer: Canvas {
        property bool up: true
        signal clicked
        anchors.horizontalCenter: parent.horizontalCenter
        width: pane.pointerWidth
        height: 0.707 * pane.pointerWidth
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.fillStyle = pane.labelColor
            ctx.beginPath()
            ctx.moveTo(0, up ? height : 0)
            ctx.lineTo(width, up ? height : 0)
            ctx.lineTo(width / 2, up ? 0 : height)
            ctx.closePath()
            ctx.fill()
        }
        MouseArea {
            anchors.fill: parent
            onClicked: parent.clicked()
        }
    }

    Pointer {
        objectName: "previousPreset"
        y: 0.17 * pane.height
        onClicked: if (pane.model) pane.model.setPrevPreset()
    }

    Text {
        objectName: "presetLabel"
        anchors.centerIn: parent
        width: pane.width
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: pane.presetName
        textFormat: Text.PlainText
        color: pane.labelColor
        font.pixelSize: pane.labelPixelSize
    }

    Pointer {
        objectName: "nextPreset"
        up: false
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 0.17 * pane.height
        onClicked: if (pane.model) pane.model.setNextPreset()
    }
}
