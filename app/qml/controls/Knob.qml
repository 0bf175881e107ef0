import QtQuick 2.15

// A band's handle on the equaliser graph. The graph places it: x and y are
// the circle's centre. Drags are reported at most once per moveDelay, since
// every report turns into device writes.
Item {
    id: knob

    property int index: -1
    property bool isCurrent: false
    property bool visibleIndex: false
    property bool isBypassed: false
    property real visibleRatio: 1
    property color hiText: "white"
    property color loText: "#32B5E4"
    property color hiBorder: "#32B5E4"
    property color loBorder: Qt.darker("#32B5E4", 2.0)
    property color hiFill: "#095571"
    property color loFill: "#213746"
    property int moveDelay: 100
    readonly property bool mixerMode: typeof appState !== "undefined" && appState.inMixerMode === true

    signal knobmove(int index, real knobX, real knobY)
    signal knobSelect(int index)
    signal mousePressed
    signal mouseReleased

    function setMouseActive(active) {
        if (typeof mixerModel !== "undefined" && mixerModel)
            mixerModel.mouseActive = active
    }

    function label() {
        if (mixerMode && index === 4)
            return "HPF"
        if (mixerMode && index === 5)
            return "DS"
        return index + 1
    }

    objectName: "knob"
    width: parent ? Math.max(30 * visibleRatio, 0.1 * Math.min(parent.width, parent.height)) : 30 * visibleRatio
    height: width

    onMousePressed: setMouseActive(true)
    onMouseReleased: setMouseActive(false)

    Rectangle {
        id: face
        x: -width / 2
        y: -height / 2
        width: knob.width
        height: knob.height
        radius: width / 2
        border.width: 2 * (typeof scaleFactor !== "undefined" ? scaleFactor : 1)
        border.color: knob.isCurrent ? knob.hiBorder : knob.loBorder
        color: knob.isCurrent ? knob.hiFill : knob.loFill

        Text {
            anchors.centerIn: parent
            visible: knob.visibleIndex
            text: knob.label()
            textFormat: Text.PlainText
            color: knob.isCurrent ? knob.hiText : knob.loText
            font.pointSize: 9 * knob.visibleRatio
        }

        BallisticsArea {
            id: dragArea
            objectName: "knobDragArea"
            target: knob
            onPressed: {
                knob.mousePressed()
                knob.knobSelect(knob.index)
            }
            onClicked: knob.knobSelect(knob.index)
            onReleased: knob.mouseReleased()
            onInternalPositionChanged: {
                if (!moveTimer.running)
                    moveTimer.start()
            }
        }
    }

    Timer {
        id: moveTimer
        objectName: "knobMoveTimer"
        interval: knob.moveDelay
        onTriggered: knob.knobmove(knob.index, dragArea.targetx, dragArea.targety)
    }
}
