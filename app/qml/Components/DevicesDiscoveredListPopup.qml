import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import LobbySystemListModel 1.0

// Connecting to a discovered mixer in three steps: select the mixer, choose
// how its settings and the application's meet, confirm.
Popup {
    id: popup
    objectName: "devicesDiscoveredListPopup"

    property alias stack: stack
    property alias confirmPage: confirmMixerDevice
    readonly property bool mixerMatches: lobbySystemListModel.currentSystemType.toLowerCase()
        === "tessaly " + selectMixerDevice.selectedWmModel

    width: 900 * scaleFactor
    height: 600 * scaleFactor
    padding: 0
    onOpened: lobbySystemListModel.syncAction = LobbySystemListModel.SyncReceive
    onClosed: stack.currentIndex = 0

    background: Rectangle {
        color: "black"
        radius: 7 * scaleFactor
        border.color: "#2e414f"
    }

    contentItem: StackLayout {
        id: stack
        objectName: "connectStack"

        SelectMixerDevice {
            id: selectMixerDevice
            objectName: "selectMixerDevice"
            onCloseClicked: popup.close()
            onContinueClicked: stack.currentIndex = 1
        }

        ConnectMixerDevice {
            id: connectMixerDevice
            objectName: "connectMixerDevice"
            mixerMatches: popup.mixerMatches
            onCloseClicked: popup.close()
            onBackClicked: stack.currentIndex = 0
            onContinueClicked: stack.currentIndex = 2
        }

        ConfirmMixerDevice {
            id: confirmMixerDevice
            objectName: "confirmMixerDevice"
            state: connectMixerDevice.state
            selectedIpAddress: selectMixerDevice.selectedIpAddress
            selectedWmModel: selectMixerDevice.selectedWmModel
            onCloseClicked: popup.close()
            onBackClicked: stack.currentIndex = 1
            onConfirmed: popup.close()
        }
    }
}
