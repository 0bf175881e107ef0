import QtQuick 2.15
import QtQuick.Layouts 1.15
import QvControls 1.0
import "../Popups"

// The mixer's main area: the instrument chooser at the left in set-up mode
// and the strip list, or the aux-send list in aux-send mode.
Item {
    id: contentArea
    objectName: "contentArea"

    readonly property bool shouldVisible: !mixerModel.isDisconnected && !mixerModel.inDeviceView
                                          && !mixerModel.miniModeView && appState.inMixerMode
    property alias stackLayout: stackLayout
    property alias chListView: chListView
    property alias auxSendListView: chList1
    property alias instClusterRect: instClusterRect
    property alias errPopup: errPopup

    readonly property var onboardingSteps: ["OB_CHANNEL_STRIP", "OB_CHANNEL_MENU", "OB_EDIT_ACTION",
        "OB_DELETE_ACTION", "OB_GROUP_ACTION", "OB_PAIR_ACTION", "OB_DYNAMICS_ACTION"]

    Item {
        id: instClusterRect
        objectName: "instClusterRect"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        clip: true
        visible: !mixerModel.inDeviceView && appState.appMode === AppState.SetupMode
        // As wide as the chooser wants: the strips make room for its instrument list.
        width: visible ? instrumentChooser.implicitWidth : 0

        InstrumentCluster {
            id: instrumentChooser
            anchors.fill: parent
        }
    }

    ChannelFailedPopup {
        id: errPopup
        objectName: "channelFailedPopup"
        x: (contentArea.width - width) / 2
        y: (contentArea.height - height) / 2
    }

    Connections {
        target: mixerModel
        function onChannelStripCreationFailed() {
            errPopup.open()
        }
    }

    Connections {
        target: onBoardingWizard
        function onCurrentStepChanged(currentStep) {
            if (contentArea.onboardingSteps.indexOf(currentStep) >= 0)
                chListView.positionViewAtBeginning()
        }
    }

    StackLayout {
        id: stackLayout
        objectName: "contentStack"
        anchors.left: instClusterRect.right
        anchors.leftMargin: 52 * scaleFactor
        anchors.right: parent.right
        anchors.rightMargin: 10 * scaleFactor
        anchors.top: parent.top
        anchors.topMargin: 20
        anchors.bottom: parent.bottom
        currentIndex: !contentArea.shouldVisible ? 0 : (mixerModel.auxSendMode ? 1 : 2)

        Item {}

        ListView {
            id: chList1
            objectName: "chList1"
            orientation: ListView.Horizontal
            clip: true
            cacheBuffer: 2000
            boundsBehavior: Flickable.StopAtBounds
            interactive: mixerModel.pressedSlidersCount === 0
            // Only a list model is shown: the aux-send list may not be one yet.
            model: visible && auxSendModel && auxSendModel.rowCount !== undefined ? auxSendModel : null
            delegate: CommonDelegate {}
            StripWheelScroll { list: chList1 }
        }

        ListView {
            id: chListView
            objectName: "chList"
            orientation: ListView.Horizontal
            clip: true
            cacheBuffer: 2000
            boundsBehavior: Flickable.StopAtBounds
            interactive: mixerModel.pressedSlidersCount === 0
            model: mixerModel
            delegate: CommonDelegate {}
            StripWheelScroll { list: chListView }
        }
    }
}
