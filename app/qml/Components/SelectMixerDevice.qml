import QtQuick 2.15
import "../CustomControls"

// Page 1 of the mixer connection: the discovered mixers to choose from.
Item {
    id: page

    property string selectedIpAddress
    property string selectedWmModel
    readonly property bool connected: !mixerModel.isDisconnected && !mixerModel.inOfflineMode
    readonly property bool choiceIsNew: deviceGridView.currentIndex >= 0
        && (selectedIpAddress !== mixerModel.ipAddress || selectedWmModel !== mixerModel.wmModelString || !connected)

    signal closeClicked
    signal continueClicked

    ConnectMixerHead {
        id: head
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        step: 1
        onCloseClicked: page.closeClicked()
    }

    Text {
        id: hint
        anchors.top: head.bottom
        anchors.topMargin: 20 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Select a mixer from the list below to connect."
        color: "#A9A9A9"
        font.family: "Helvetica"
        font.pixelSize: 16 * fontFactor
    }

    GridView {
        id: deviceGridView
        objectName: "deviceGridView"
        anchors.top: hint.bottom
        anchors.topMargin: 20 * scaleFactor
        anchors.bottom: continueButton.top
        anchors.bottomMargin: 20 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        width: 2 * cellWidth
        cellWidth: 430 * scaleFactor
        cellHeight: 100 * scaleFactor
        flow: GridView.FlowLeftToRight
        clip: true
        currentIndex: -1
        model: discoveredDeviceListModel

        delegate: Rectangle {
            objectName: "mixerCell" + index
            width: deviceGridView.cellWidth - 10 * scaleFactor
            height: deviceGridView.cellHeight - 10 * scaleFactor
            radius: 5 * scaleFactor
            color: GridView.isCurrentItem ? "#113337" : "#101b20"
            border.color: GridView.isCurrentItem ? "#50e3c2" : "transparent"
            readonly property bool isConnected: page.connected && ipAddress === mixerModel.ipAddress
                && modelName === mixerModel.wmModelString

            signal clicked

            onClicked: {
                deviceGridView.currentIndex = index
                page.selectedIpAddress = ipAddress
                page.selectedWmModel = modelName
            }

            Image {
                id: mixerImage
                anchors.left: parent.left
                anchors.leftMargin: 15 * scaleFactor
                anchors.verticalCenter: parent.verticalCenter
                width: 60 * scaleFactor
                height: 60 * scaleFactor
                fillMode: Image.PreserveAspectFit
                source: "qrc:///Icons/Icon_NewMixer.png"
            }

            Text {
                anchors.left: mixerImage.right
                anchors.leftMargin: 15 * scaleFactor
                anchors.verticalCenter: parent.verticalCenter
                text: modelName + ": " + ipAddress
                textFormat: Text.PlainText
                color: "white"
                font.family: "Helvetica"
                font.pixelSize: 18 * fontFactor
            }

            Image {
                objectName: "connectedMark"
                anchors.right: parent.right
                anchors.rightMargin: 15 * scaleFactor
                anchors.verticalCenter: parent.verticalCenter
                width: 30 * scaleFactor
                height: 30 * scaleFactor
                visible: parent.isConnected
                source: "qrc:///Icons/Selected.png"
            }

            MouseArea {
                anchors.fill: parent
                onClicked: parent.clicked()
            }
        }
    }

    DialogButton {
        id: continueButton
        objectName: "continueButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 30 * scaleFactor
        width: 150 * scaleFactor
        height: 45 * scaleFactor
        text: "Continue"
        enabled: page.choiceIsNew
        buttonText.color: enabled ? "white" : "#657280"
        backgroundRect.color: enabled ? "#095571" : Qt.darker("#095571", 2)
        backgroundRect.radius: 5 * scaleFactor
        onClicked: page.continueClicked()
    }
}
