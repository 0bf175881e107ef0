import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// A short list of the discovered mixers; a click connects to one.
Popup {
    id: popup
    objectName: "devicesDiscoveredPopup"

    width: 350 * scaleFactor
    height: column.implicitHeight + 20 * scaleFactor
    padding: 10 * scaleFactor
    modal: true
    dim: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        color: "black"
        radius: 7 * scaleFactor
        border.color: "#2e414f"
    }

    contentItem: Column {
        id: column
        spacing: 5 * scaleFactor

        Text {
            objectName: "discoveredHeader"
            text: deviceList.count > 0 ? "Connect to device" : "No devices to connect"
            textFormat: Text.PlainText
            color: "white"
            font.family: "Helvetica"
            font.pixelSize: 16 * fontFactor
        }

        ImageButton {
            objectName: "upArrow"
            width: parent.width
            height: 20 * scaleFactor
            visible: deviceList.count > 3
            backgroundImage.source: "qrc:///Icons/UpArrow.png"
            onClicked: deviceList.decrementCurrentIndex()
        }

        ListView {
            id: deviceList
            objectName: "discoveredList"
            width: parent.width
            height: Math.min(contentHeight, 154 * scaleFactor)
            clip: true
            model: discoveredDeviceListModel

            delegate: Item {
                objectName: "discovered" + index
                width: deviceList.width
                height: 50 * scaleFactor

                signal clicked

                onClicked: {
                    lanbusDiscoveryThread.startDiscovery = false
                    mixerModel.connectToDevice(ipAddress, modelName)
                    popup.close()
                }

                Image {
                    id: mixerImage
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40 * scaleFactor
                    height: 40 * scaleFactor
                    fillMode: Image.PreserveAspectFit
                    source: "qrc:///Icons/Icon_NewMixer.png"
                }

                Text {
                    anchors.left: mixerImage.right
                    anchors.leftMargin: 10 * scaleFactor
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelName + ": " + ipAddress
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: "Helvetica"
                    font.pixelSize: 14 * fontFactor
                }

                Image {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24 * scaleFactor
                    height: 24 * scaleFactor
                    visible: mixerModel.ipAddress === ipAddress && !mixerModel.isDisconnected
                    source: "qrc:///Icons/Selected.png"
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: parent.clicked()
                }
            }
        }

        ImageButton {
            objectName: "downArrow"
            width: parent.width
            height: 20 * scaleFactor
            visible: deviceList.count > 3
            backgroundImage.source: "qrc:///Icons/DownArrow.png"
            onClicked: deviceList.incrementCurrentIndex()
        }
    }
}
