import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// The column of actions beside a strip's header. Go-live keeps edit and
// dynamics; set-up adds delete, and outside aux-send mode grouping and pairing.
Popup {
    id: popup

    property int channelIndex: -1
    property bool setupMode: true
    property bool auxSendMode: false
    readonly property real openHeight: (setupMode ? (auxSendMode ? 180 : 300) : 120) * scaleFactor

    signal editClicked
    signal deleteClicked
    signal groupClicked
    signal pairClicked
    signal dynamicsClicked

    function openForMode() {
        height = openHeight
        open()
    }

    modal: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: 60 * scaleFactor
    height: openHeight
    padding: 0

    background: Item {
        // The tip points back at the header's button.
        Rectangle {
            x: -width / 2
            y: 15 * scaleFactor
            width: 14 * scaleFactor
            height: width
            rotation: 45
            color: "#095571"
        }
        Rectangle {
            anchors.fill: parent
            color: "#095571"
            radius: 7
        }
    }

    property alias editButton: editButton
    property alias deleteButton: deleteButton
    property alias groupButton: groupButton
    property alias pairButton: pairButton
    property alias dynamicsButton: dynamicsButton

    component ActionButton: ImageButton {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40 * scaleFactor
        height: 40 * scaleFactor
    }

    contentItem: Column {
        topPadding: 10 * scaleFactor
        spacing: 17 * scaleFactor

        ActionButton {
            id: editButton
            objectName: "editActionBtn" + (popup.channelIndex + 1)
            backgroundImage.source: "qrc:///Icons/Edit.png"
            onClicked: popup.editClicked()
        }
        ActionButton {
            id: deleteButton
            objectName: "deleteActionBtn" + (popup.channelIndex + 1)
            visible: popup.setupMode
            backgroundImage.source: "qrc:///Icons/Delete.png"
            onClicked: popup.deleteClicked()
        }
        ActionButton {
            id: groupButton
            objectName: "groupActionBtn" + (popup.channelIndex + 1)
            visible: popup.setupMode && !popup.auxSendMode
            backgroundImage.source: "qrc:///Icons/Grouping.png"
            onClicked: popup.groupClicked()
        }
        ActionButton {
            id: pairButton
            objectName: "pairActionBtn" + (popup.channelIndex + 1)
            visible: popup.setupMode && !popup.auxSendMode
            backgroundImage.source: "qrc:///Icons/Pair.png"
            onClicked: popup.pairClicked()
        }
        ActionButton {
            id: dynamicsButton
            objectName: "dynamicsActionBtn" + (popup.channelIndex + 1)
            backgroundImage.source: "qrc:///Icons/Dynamics.png"
            onClicked: popup.dynamicsClicked()
        }
    }
}
