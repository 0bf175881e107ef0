import QtQuick 2.15

// A loudspeaker's marker: a small square at the bottom centre of its parent,
// or at the right centre when the parent is turned by 90 degrees.
Rectangle {
    property bool rotated: parent ? parent.rotation === 90 : false

    width: 8 * scaleFactor
    height: 8 * scaleFactor
    color: "#33B5E5"
    x: parent ? (rotated ? parent.width - width : (parent.width - width) / 2) : 0
    y: parent ? (rotated ? (parent.height - height) / 2 : parent.height - height) : 0
}
