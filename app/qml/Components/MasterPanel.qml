import QtQuick 2.15
import "../CustomControls"

// The mixer's outputs at the right edge of the window: the main L/R master in
// MIX mode, the aux buses and the chosen aux master in AUX mode. Its MIX/AUX
// switch also switches the mixer view into and out of aux-send mode.
Rectangle {
    id: masterPanel

    property bool expanded: false
    property alias masterContent: content
    property bool expandAnimation: true
    property bool auxMode: false
    property bool mixMode: true
    // The main window hides the content while no mixer is connected and when
    // it changes mode.
    property bool showContent: true
    readonly property bool collapsed: !expanded
    readonly property bool inMixerMode: appState.inMixerMode
    readonly property bool tabHighlighted: onBoardingWizard.stepID === "OB_MASTER_BUTTON"
    readonly property bool contentHighlighted: onBoardingWizard.stepID === "OB_MASTER_CHANNEL"

    function collapse() {
        expanded = false
    }

    function showMix() {
        mixMode = true
        auxMode = false
    }

    function showAux() {
        mixMode = false
        auxMode = true
        mixerModel.selectedAuxIndex = auxListView.currentIndex
    }

    function toggle() {
        expanded = !expanded
        showContent = inMixerMode || expanded
        if (!expanded)
            return
        if (!onBoardingWizard.isStepShown("OB_MASTER_CHANNEL"))
            onBoardingWizard.show("OB_MASTER_CHANNEL", true)
        appAnalytics.sendEvent("MasterPanel", "MasterPanelOpened")
    }

    color: "#02080e"
    visible: lobbySystemListModel.currentSystemType !== "VKT KWD300 SPEAKERS ONLY"
    width: expanded ? 197 * scaleFactor : (inMixerMode ? 60 * scaleFactor : 0)

    Behavior on width {
        enabled: masterPanel.expandAnimation
        NumberAnimation { duration: 300 }
    }
    Behavior on opacity {
        enabled: masterPanel.expandAnimation
        NumberAnimation { duration: 300 }
    }

    Connections {
        target: mixerModel
        function onAuxSendModeChanged(auxSendMode) {
            if (auxSendMode)
                masterPanel.showAux()
            else
                masterPanel.showMix()
        }
    }

    Connections {
        target: onBoardingWizard
        function onStepIDChanged() {
            if (masterPanel.contentHighlighted) {
                masterPanel.expanded = true
                masterPanel.showContent = true
            } else if (onBoardingWizard.stepID !== "OB_MASTER_BUTTON" && onBoardingWizard.stepID !== "") {
                masterPanel.expanded = false
                masterPanel.showContent = masterPanel.inMixerMode
            }
        }
    }

    Rectangle {
        id: openMasterPanel
        objectName: "openMasterPanel"
        x: masterPanel.inMixerMode ? -width : masterPanel.width
        anchors.verticalCenter: parent.verticalCenter
        width: 21 * scaleFactor
        height: 60 * scaleFactor
        color: "black"
        border.color: "#50e3c2"
        border.width: masterPanel.tabHighlighted ? 2 : 0
        enabled: !mixerModel.isDisconnected

        signal clicked

        onClicked: masterPanel.toggle()

        Row {
            anchors.centerIn: parent
            spacing: 4 * scaleFactor
            Repeater {
                model: 2
                Rectangle {
                    width: 1
                    height: 30 * scaleFactor
                    color: "#A9A9A9"
                }
            }
        }

        MouseArea {
            anchors.fill: parent
            anchors.margins: -20 * scaleFactor
            onClicked: openMasterPanel.clicked()
        }
    }

    Item {
        id: content
        objectName: "masterContent"
        anchors.fill: parent
        clip: true
        visible: masterPanel.showContent

        Rectangle {
            id: menuBar
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            height: 60 * scaleFactor
            color: "black"

            Text {
                objectName: "masterTitle"
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: masterPanel.inMixerMode ? parent.left : undefined
                anchors.right: masterPanel.inMixerMode ? undefined : parent.right
                anchors.leftMargin: 15 * scaleFactor
                anchors.rightMargin: 15 * scaleFactor
                visible: masterPanel.expanded
                text: masterPanel.inMixerMode ? "OUTPUT" : "MIXER OUTPUT"
                textFormat: Text.PlainText
                color: "#A9A9A9"
                font.pointSize: 14 * fontFactor
            }
        }

        Column {
            id: leftBar
            anchors.top: menuBar.bottom
            anchors.left: parent.left
            anchors.leftMargin: 2 * scaleFactor
            anchors.bottom: parent.bottom
            width: 56 * scaleFactor
            spacing: 2 * scaleFactor

            MasterModeButton {
                objectName: "mixButton"
                text: "MIX"
                checked: masterPanel.mixMode
                onClicked: {
                    masterPanel.showMix()
                    mixerModel.auxSendMode = false
                }
            }

            MasterModeButton {
                objectName: "auxButton"
                text: "AUX"
                checked: masterPanel.auxMode
                onClicked: {
                    mixerModel.auxSendMode = true
                    masterPanel.showAux()
                }
            }

            ListView {
                id: auxListView
                objectName: "auxListView"
                width: parent.width
                height: Math.min(count, 6) * 53 * scaleFactor
                clip: true
                interactive: false
                visible: masterPanel.auxMode
                model: masterAux.auxNameList
                currentIndex: count > 0 ? 0 : -1
                onCountChanged: currentIndex = count > 0 ? 0 : -1
                onCurrentIndexChanged: {
                    mixerModel.selectedAuxIndex = currentIndex
                    auxPanel.auxIndex = currentIndex
                }

                delegate: Item {
                    width: 56 * scaleFactor
                    height: 53 * scaleFactor
                    objectName: "aux" + modelData

                    signal clicked

                    onClicked: auxListView.currentIndex = index

                    Text {
                        anchors.centerIn: parent
                        text: modelData
                        textFormat: Text.PlainText
                        color: index === auxListView.currentIndex ? "#50e3c2" : "#475660"
                        font.pointSize: 14 * fontFactor
                    }

                    Row {
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 1 * scaleFactor
                        Repeater {
                            model: 15
                            Rectangle {
                                width: 2 * scaleFactor
                                height: 1
                                color: "#475660"
                            }
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        onClicked: parent.clicked()
                    }
                }
            }

            ImageButton {
                objectName: "auxDownButton"
                width: parent.width
                height: 30 * scaleFactor
                visible: masterPanel.auxMode && auxListView.count > 0
                backgroundImage.source: "qrc:///Icons/DownArrow.png"
                onClicked: auxListView.currentIndex = Math.min(auxListView.currentIndex + 1, auxListView.count - 1)
            }
        }

        Rectangle {
            anchors.top: menuBar.bottom
            anchors.left: leftBar.right
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            color: "transparent"
            border.color: "#50e3c2"
            border.width: masterPanel.contentHighlighted ? 2 : 0

            MasterMXPanel {
                id: mxPanel
                objectName: "masterMXPanel"
                anchors.fill: parent
                visible: masterPanel.expanded && !masterPanel.auxMode
            }

            MasterAUXPanel {
                id: auxPanel
                objectName: "masterAUXPanel"
                anchors.fill: parent
                visible: masterPanel.expanded && masterPanel.auxMode
            }
        }
    }
}
