import QtQuick 2.15

// A mouse area centred on its parent and grown to a finger-sized target, so
// small controls stay easy to hit.
MouseArea {
    anchors.centerIn: parent
    width: appState.scaleMouseArea(parent.width)
    height: appState.scaleMouseArea(parent.height)
}
