import QtQuick 2.15
import QvControls 1.0
import "../CustomControls"

// The frame of the loudspeaker page's slide-in panels: title, close button
// back to the loudspeakers, and the content area.
Rectangle {
    id: frame

    property alias title: titleText.text
    default property alias content: contentArea.data
    readonly property alias contentItem: contentArea

    color: "#000000"
    radius: 10 * scaleFactor

    // Clicks that nothing else takes stop here, also the click a fader's drag
    // passes on: the placement area under the panel would select the whole
    // system and take the panel's model away.
    MouseArea {
        objectName: "clickCatcher"
        anchors.fill: parent
        onClicked: mouse.accepted = true
    }

    Text {
        id: titleText
        objectName: "panelTitle"
        textFormat: Text.PlainText
        anchors.top: parent.top
        anchors.topMargin: 12 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        color: "white"
        font.pointSize: 16 * fontFactor
        font.bold: true
    }

    ImageButton {
        objectName: "closeButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8 * scaleFactor
        width: 36 * scaleFactor
        height: 36 * scaleFactor
        backgroundImage.source: "qrc:///Icons/Icon_Cancel.png"
        onClicked: appState.setPageState(AppState.Speakers)
    }

    Rectangle {
        id: contentArea
        anchors.top: titleText.bottom
        anchors.topMargin: 14 * scaleFactor
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10 * scaleFactor
        color: "#071623"
        radius: 8 * scaleFactor
    }
}
