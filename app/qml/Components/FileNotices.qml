import QtQuick 2.15
import QtQuick.Controls 2.15
import QvControls 1.0

// The user's files that could not be written or read, one notice a file.
// A notice stays until that file is written again or the user closes it; it
// does not take the input from the screen it lies over.
Popup {
    id: fileNotices

    // Each {file, message}; the application's own list unless told otherwise.
    property var notices: FileProblems.notices
    property real unit: 1

    visible: notices.length > 0
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    padding: 0
    background: null

    contentItem: Column {
        spacing: 6 * fileNotices.unit

        Repeater {
            model: fileNotices.notices

            delegate: Rectangle {
                objectName: "fileNotice"
                width: fileNotices.width
                height: Math.max(noticeText.implicitHeight, closeNotice.height) + 16 * fileNotices.unit
                radius: 6 * fileNotices.unit
                color: "#e0701a1a"
                border.color: "#ff8a80"

                Text {
                    id: noticeText
                    objectName: "fileNoticeText"
                    anchors.left: parent.left
                    anchors.right: closeNotice.left
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 10 * fileNotices.unit
                    anchors.rightMargin: 10 * fileNotices.unit
                    // File names and system reasons are shown as they are.
                    textFormat: Text.PlainText
                    text: modelData.message
                    wrapMode: Text.Wrap
                    color: "white"
                    font.pointSize: 11
                }

                Rectangle {
                    id: closeNotice
                    objectName: "closeFileNotice"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.rightMargin: 8 * fileNotices.unit
                    width: 48 * fileNotices.unit
                    height: 26 * fileNotices.unit
                    radius: 4 * fileNotices.unit
                    color: closeArea.containsMouse ? "#40ffffff" : "transparent"
                    border.color: "white"

                    Text {
                        anchors.centerIn: parent
                        text: "OK"
                        color: "white"
                        font.pointSize: 10
                    }

                    MouseArea {
                        id: closeArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: FileProblems.dismiss(modelData.file)
                    }
                }
            }
        }
    }
}
