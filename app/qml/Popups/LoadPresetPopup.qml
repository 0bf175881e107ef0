import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// A plain list of preset names; a click keeps the name and announces it.
Popup {
    id: popup

    property string presetName: ""
    property alias listViewModel: list.model

    signal presetItemClicked

    modal: true
    dim: false
    width: 200 * scaleFactor
    height: 300 * scaleFactor
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    background: Item {}

    contentItem: Rectangle {
        color: "#031324"
        border.color: "gray"
        border.width: 2

        CustomListView {
            id: list
            objectName: "presetList"
            anchors.fill: parent
            anchors.margins: 2
            onClicked: {
                popup.presetName = selectedItemText
                popup.presetItemClicked()
            }
        }
    }
}
