import QtQuick 2.15

// Slides a panel in and out by anchoring one of its edges to the edge given
// for the state: "SHOWLEFT"/"HIDELEFT" move its left edge, "SHOWRIGHT"/
// "HIDERIGHT" its right edge.
Item {
    id: control

    property Item sliderTarget: null
    property var sliderLeftHide
    property var sliderLeftShow
    property var sliderRightHide
    property var sliderRightShow
    // While the target moves between its hidden and shown places.
    readonly property bool sliding: leftSlide.running || rightSlide.running

    state: "UNKNOWN"

    states: [
        State {
            name: "UNKNOWN"
        },
        State {
            name: "HIDELEFT"
            AnchorChanges {
                target: control.sliderTarget
                anchors.left: control.sliderLeftHide
            }
        },
        State {
            name: "SHOWLEFT"
            AnchorChanges {
                target: control.sliderTarget
                anchors.left: control.sliderLeftShow
            }
        },
        State {
            name: "HIDERIGHT"
            AnchorChanges {
                target: control.sliderTarget
                anchors.right: control.sliderRightHide
            }
        },
        State {
            name: "SHOWRIGHT"
            AnchorChanges {
                target: control.sliderTarget
                anchors.right: control.sliderRightShow
            }
        }
    ]

    transitions: [
        Transition {
            id: leftSlide
            from: "HIDELEFT"
            to: "SHOWLEFT"
            reversible: true
            AnchorAnimation {
                duration: 250
            }
        },
        Transition {
            id: rightSlide
            from: "HIDERIGHT"
            to: "SHOWRIGHT"
            reversible: true
            AnchorAnimation {
                duration: 250
            }
        }
    ]
}
