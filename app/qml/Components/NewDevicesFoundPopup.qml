import QtQuick 2.15
import QtQuick.Controls 2.15

// The short notice that new mixers were discovered. A click anywhere on it
// opens the discovered-mixer list.
Popup {
    id: root

    width: 350 * scaleFactor
    height: 100 * scaleFactor
    dim: false
    padding: 0

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 1000 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 1000 }
    }

    background: Rectangle {
        color: "#071620"
        radius: 15 * scaleFactor
        border.color: "black"
    }

    contentItem: Item {
        Rectangle {
            anchors.fill: parent
            anchors.margins: 10
            radius: 8
            color: "transparent"
            border.color: "#434648"

            Image {
                id: picture
                anchors.left: parent.left
                anchors.leftMargin: 14 * scaleFactor
                anchors.verticalCenter: parent.verticalCenter
                width: 49 * scaleFactor
                height: 36 * scaleFactor
                fillMode: Image.PreserveAspectFit
                source: "qrc:///Icons/Icon_NewDevice.png"
            }
            Column {
                anchors.left: picture.right
                anchors.leftMargin: 14 * scaleFactor
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4 * scaleFactor
                Text {
                    objectName: "newDevicesTitle"
                    text: "New Devices Found"
                    color: "#4FDFBF"
                    font.pointSize: 16 * fontFactor
                }
                Text {
                    text: "View Devices to connect"
                    color: "#6B6D6E"
                    font.pointSize: 12 * fontFactor
                }
            }
        }

        MouseArea {
            anchors.fill: parent
            onClicked: {
                root.close()
                if (typeof devicesDiscoveredListPopup !== "undefined")
                    devicesDiscoveredListPopup.open()
            }
        }
    }
}
