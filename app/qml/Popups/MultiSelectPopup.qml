import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// The message of the multi-selection bar, closed by its "OK".
Popup {
    id: popup

    property string text

    width: 800 * scaleFactor
    height: 250 * scaleFactor
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    modal: true
    closePolicy: Popup.NoAutoClose
    padding: 0

    background: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.8)
        radius: 10 * scaleFactor
        border.color: "black"
        border.width: 1
    }

    contentItem: Item {
        Text {
            anchors.fill: parent
            anchors.margins: 40 * scaleFactor
            anchors.bottomMargin: 35 * scaleFactor + okButton.height + 10
            text: popup.text
            textFormat: Text.PlainText
            color: "white"
            wrapMode: Text.Wrap
            font.family: "HelveticaNeue-Light"
            font.pointSize: 16 * fontFactor
        }

        ImageButton {
            id: okButton
            anchors.right: parent.right
            anchors.rightMargin: 50 * scaleFactor
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 35 * scaleFactor
            width: 95 * scaleFactor
            height: 40 * scaleFactor
            text: "OK"
            backgroundRect.color: "#095571"
            backgroundRect.radius: 8 * scaleFactor
            onClicked: popup.close()
        }
    }
}
