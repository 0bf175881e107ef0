import QtQuick 2.12

// The members the equaliser graph sets and listens to; x and y are the
// knob's centre on the graph.
Item {
    property int index: -1
    property bool visibleIndex: true
    property bool isCurrent: false
    property real visibleRatio: 1.0
    property bool isBypassed: false

    signal knobmove(int index, real x, real y)
    signal knobSelect(int index)
}
