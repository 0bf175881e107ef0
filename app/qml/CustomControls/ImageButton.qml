import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1

// A button drawn by an image, optionally checkable on its own or in an
// exclusive group.
Item {
    id: button

    property bool checkable: false
    property bool checked: false
    property Controls1.ExclusiveGroup exclusiveGroup: null
    property alias backgroundImage: image
    property alias backgroundRect: background
    property alias buttonText: label
    property alias text: label.text

    signal clicked
    signal pressed
    signal released

    implicitWidth: 50 * scaleFactor
    implicitHeight: 50 * scaleFactor
    activeFocusOnTab: true

    onExclusiveGroupChanged: {
        if (exclusiveGroup)
            exclusiveGroup.bindCheckable(button)
    }

    Rectangle {
        id: background
        anchors.fill: parent
        color: "transparent"
    }

    Image {
        id: image
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
    }

    Text {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        color: "white"
        font.pointSize: 16 * fontFactor
    }

    MouseArea {
        anchors.fill: parent
        onPressed: {
            button.forceActiveFocus()
            button.pressed()
        }
        onReleased: button.released()
        onClicked: {
            button.forceActiveFocus()
            if (button.checkable)
                button.checked = button.exclusiveGroup ? true : !button.checked
            button.clicked()
        }
    }
}
