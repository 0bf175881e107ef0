import QtQuick 2.15

// The earlier instrument pane's menu: one "Add ..." entry per sub-type of
// the chosen family; an entry adds that instrument and closes the menu.
Item {
    id: menu

    // The family the menu offers, and its sub-types.
    property string type
    property var subTypes: []

    implicitWidth: 180 * scaleFactor
    implicitHeight: entries.height

    Rectangle {
        anchors.fill: parent
        color: "#192835"
        border.color: "#276580"
    }

    Column {
        id: entries
        width: parent.width

        Repeater {
            model: menu.subTypes

            Item {
                objectName: "menuEntry" + index
                width: entries.width
                height: 36 * scaleFactor

                Text {
                    anchors.fill: parent
                    anchors.leftMargin: 10 * scaleFactor
                    verticalAlignment: Text.AlignVCenter
                    text: "Add " + modelData
                    textFormat: Text.PlainText
                    color: "white"
                    font.pointSize: 12 * fontFactor
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        mixerModel.addInstrument(menu.type, modelData)
                        menu.visible = false
                    }
                }
            }
        }
    }
}
