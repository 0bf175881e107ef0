import QtQuick 2.15
import QtQuick.Controls 2.15
import QtGraphicalEffects 1.15

// A modal message with "OK" and "Cancel"; either button closes it.
Popup {
    id: popup

    property alias okButton: okButton
    property alias cancelButton: cancelButton
    property alias text: message.text

    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    width: 600 * scaleFactor
    height: 250 * scaleFactor
    padding: 40 * scaleFactor

    background: Item {
        // Opaque: the labels of the screen behind showed through the text.
        Rectangle {
            id: panel
            anchors.fill: parent
            color: "black"
            radius: 15
        }
        DropShadow {
            anchors.fill: panel
            source: panel
            verticalOffset: 10
            color: Qt.rgba(0, 0, 0, 0.35)
            opacity: 0.5
        }
    }

    contentItem: Item {
        Text {
            id: message
            textFormat: Text.PlainText
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: buttons.top
            color: "white"
            wrapMode: Text.Wrap
            font.pointSize: 16 * fontFactor
        }

        Row {
            id: buttons
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            height: 50 * scaleFactor
            layoutDirection: Qt.RightToLeft
            spacing: 10 * scaleFactor

            ImageButton {
                id: okButton
                anchors.verticalCenter: parent.verticalCenter
                height: 40 * scaleFactor
                width: Math.max(100 * scaleFactor, buttonText.implicitWidth + 10)
                text: "OK"
                backgroundRect.color: "#095571"
                backgroundRect.radius: 8
                onClicked: popup.close()
            }

            ImageButton {
                id: cancelButton
                anchors.verticalCenter: parent.verticalCenter
                height: 40 * scaleFactor
                width: Math.max(100 * scaleFactor, buttonText.implicitWidth + 10)
                text: "Cancel"
                buttonText.color: "#657280"
                onClicked: popup.close()
            }
        }
    }
}
