import QtQuick 2.15
import "../CustomControls"

// Opens the delay of the selected mains or subwoofers.
StripPageButton {
    id: root

    hintText: "To adjust, select MAIN or SUB"
    labelText: "DELAY"

    CustomSlider {
        objectName: "delayButtonSlider"
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 16 * scaleFactor
        orientation: Qt.Horizontal
        enabled: false
        from: 0
        to: 1
        value: appState.delayModel ? appState.delayModel.delay : 0
    }
}
