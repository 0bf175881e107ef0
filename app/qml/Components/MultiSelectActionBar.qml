import QtQuick 2.15
import QvControls 1.0
import "../CustomControls"

// The bar across the bottom while strips are ticked: tick all, then delete,
// group or pair the ticked strips.
Rectangle {
    id: bar
    objectName: "multiSelectActionBar"

    property bool selectAllChecked: false
    property alias selectAllButton: selectAllButton
    property alias deleteButton: deleteButton
    property alias groupButton: groupButton
    property alias pairButton: pairButton
    property alias cancelButton: cancelButton

    readonly property int selectedCount: mixerModel.selectedChannelCount

    function showMessage(text) {
        multiSelectPopup.text = text
        multiSelectPopup.open()
    }

    function deleteSelected() {
        if (selectedCount === 0) {
            showMessage("Please select a channel to delete.")
            return
        }
        channelRemovePopup.removeSelectedChannels = true
        channelRemovePopup.open()
    }

    function groupSelected() {
        if (selectedCount < 2) {
            showMessage("Please select two or more channels to group.")
            return
        }
        onBoardingWizard.setShown("OB_GROUPING_BUTTON", true)
        onBoardingWizard.setShown("OB_GROUPING_DONE", true)
        onBoardingWizard.resumeVisible = false
        mixerModel.group()
    }

    function pairSelected() {
        if (selectedCount < 2) {
            showMessage("Please select two channels to Pair.")
            return
        }
        onBoardingWizard.setShown("OB_PAIRING_BUTTON", true)
        onBoardingWizard.setShown("OB_PAIRING_DONE", true)
        onBoardingWizard.resumeVisible = false
        mixerModel.pair()
    }

    color: "#071c35"
    Behavior on height { NumberAnimation { duration: 300 } }

    onVisibleChanged: {
        if (visible)
            selectAllChecked = false
    }

    Connections {
        target: mixerModel
        ignoreUnknownSignals: true
        function onPairingError() {
            bar.showMessage("Please select two Consecutive channels to Pair.")
        }
    }

    Connections {
        target: appState
        function onAppModeChanged() {
            if (appState.appMode === AppState.GoLiveMode)
                mixerModel.multiSelectMode = false
        }
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 20 * scaleFactor
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12 * scaleFactor

        ImageButton {
            id: selectAllButton
            objectName: "selectAllButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 40 * scaleFactor
            height: 40 * scaleFactor
            backgroundImage.source: bar.selectAllChecked ? "qrc:///Icons/Icon_Selected.png"
                                                         : "qrc:///Icons/Icon_UnSelected.png"
            onClicked: {
                bar.selectAllChecked = !bar.selectAllChecked
                if (bar.selectAllChecked)
                    mixerModel.selectAllChannels()
                else
                    mixerModel.unSelectAllChannels()
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Select All"
            color: "white"
            font.pointSize: 16 * fontFactor
        }

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 40 * scaleFactor
            height: 30 * scaleFactor
            color: "transparent"
            border.color: "#657280"
            radius: 4

            Text {
                objectName: "selectedCount"
                anchors.centerIn: parent
                text: bar.selectedCount
                textFormat: Text.PlainText
                color: "white"
                font.pointSize: 16 * fontFactor
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Channels Selected"
            color: "white"
            font.pointSize: 16 * fontFactor
        }
    }

    Row {
        id: actions
        anchors.centerIn: parent
        spacing: 40 * scaleFactor

        ImageButton {
            id: deleteButton
            objectName: "multiDeleteButton"
            width: 40 * scaleFactor
            height: 40 * scaleFactor
            backgroundImage.source: "qrc:///Icons/Delete.png"
            onClicked: bar.deleteSelected()
        }

        ImageButton {
            id: groupButton
            objectName: "multiGroupButton"
            width: 40 * scaleFactor
            height: 40 * scaleFactor
            visible: mixerModel.groupingMode
            backgroundImage.source: "qrc:///Icons/Icon_GroupSmall.png"
            onClicked: bar.groupSelected()
        }

        ImageButton {
            id: pairButton
            objectName: "multiPairButton"
            width: 40 * scaleFactor
            height: 40 * scaleFactor
            enabled: bar.selectedCount === 2
            opacity: enabled ? 1 : 0.4
            backgroundImage.source: "qrc:///Icons/Pair.png"
            onClicked: bar.pairSelected()
        }
    }

    ImageButton {
        id: cancelButton
        objectName: "multiCancelButton"
        anchors.right: parent.right
        anchors.rightMargin: 30 * scaleFactor
        anchors.verticalCenter: parent.verticalCenter
        width: 100 * scaleFactor
        height: 40 * scaleFactor
        text: "Cancel"
        onClicked: {
            mixerModel.groupingMode = false
            mixerModel.multiSelectMode = false
        }
    }
}
