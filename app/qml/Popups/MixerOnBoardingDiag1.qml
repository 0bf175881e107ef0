import QtQuick 2.15
import "../CustomControls"

// The mixer onboarding: tells the user to join the mixer's own Wi-Fi. Fills
// the whole window; the main window sets the texts and acts on "OK".
Item {
    id: dialog

    property string contentString
    property string contentString2

    signal okBtnClicked

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: dialog.width / 6
        anchors.rightMargin: dialog.width / 6
        anchors.topMargin: dialog.height / 5
        anchors.bottomMargin: dialog.height / 5
        color: "black"
        radius: 10 * scaleFactor

        Text {
            id: title
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.margins: 20 * scaleFactor
            text: "Connect to Network"
            color: "#9b9b9b"
            font.pixelSize: 20 * fontFactor
        }

        Text {
            id: content
            objectName: "contentText"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 80 * scaleFactor
            width: parent.width * 0.9
            text: dialog.contentString
            textFormat: Text.PlainText
            color: "#9b9b9b"
            font.pixelSize: 18 * fontFactor
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }

        Image {
            id: picture
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: content.bottom
            anchors.topMargin: 22 * scaleFactor
            width: parent.width * 0.7
            height: parent.height * 0.4
            source: "qrc:///Icons/Network.png"
            fillMode: Image.PreserveAspectFit
        }

        Text {
            objectName: "contentText2"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: picture.bottom
            anchors.topMargin: 40 * scaleFactor
            width: parent.width * 0.9
            visible: text.length > 0
            text: dialog.contentString2
            textFormat: Text.PlainText
            color: "#9b9b9b"
            font.pixelSize: 18 * fontFactor
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }

        DialogButton {
            objectName: "okButton"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 20 * scaleFactor
            width: 170 * scaleFactor
            height: 42 * scaleFactor
            text: "OK"
            backgroundRect.color: "#095571"
            backgroundRect.radius: 7 * scaleFactor
            onClicked: dialog.okBtnClicked()
        }
    }
}
