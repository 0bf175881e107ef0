import QtQuick 2.15

// The instrument chooser at the left of the mixer's channel area: the add
// button opens the instrument types, a type opens its instruments, and an
// instrument is added to the first free strip with a click or placed on a
// strip by dragging it there. Three states: closed (the add button), types
// open, and types with the instruments of one type open.
Item {
    id: rootItem
    objectName: "instrumentChooser"

    // The add button hides while the types are open.
    property bool addButtonShown: true
    property bool instrumentListOpen: false
    // The fade and slide of the lists; tests shorten it.
    property int animationDuration: 300

    property alias addButton: addinstrumentButton
    property alias typeList: instrumentsListView
    property alias instrumentList: instrumentsSubListView

    function openInstrumentList() {
        instrumentsSubListView.currentIndex = -1
        instrumentListOpen = true
    }

    implicitWidth: (instrumentListOpen ? 320 : 170) * scaleFactor
    implicitHeight: 500 * scaleFactor
    clip: true

    Item {
        id: addinstrumentButton
        objectName: "addinstrumentButton"
        anchors.centerIn: parent
        width: 75 * scaleFactor
        height: 75 * scaleFactor
        visible: rootItem.addButtonShown
        enabled: !mixerModel.isDisconnected

        // Coming back, the button always finds the chooser closed.
        onVisibleChanged: {
            if (visible)
                rootItem.instrumentListOpen = false
        }

        Image {
            anchors.fill: parent
            source: "qrc:///Icons/AddInstrument.png"
            fillMode: Image.PreserveAspectFit
            opacity: addinstrumentButton.enabled ? 1 : 0.4
        }

        MouseArea {
            objectName: "addArea"
            anchors.fill: parent
            onClicked: {
                rootItem.addButtonShown = false
                instrumentCluster.expandInstrumentCluster()
            }
        }

        Text {
            id: addInstrumentText
            objectName: "addInstrumentText"
            anchors.top: parent.bottom
            anchors.topMargin: 10 * scaleFactor
            anchors.horizontalCenter: parent.horizontalCenter
            width: rootItem.width
            text: "ADD INSTRUMENT"
            color: "white"
            opacity: 0.5
            font.pointSize: 14 * fontFactor
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }

    Item {
        id: instrumentListviewHolder
        objectName: "instrumentListviewHolder"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.topMargin: parent.height * 0.04
        // Clear of the device-view button in the window's corner below it,
        // which would cover the last type.
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Math.max(parent.height * 0.04, 62 * scaleFactor)
        width: 150 * scaleFactor
        visible: !rootItem.addButtonShown
        opacity: visible ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: rootItem.animationDuration }
        }

        // "CLOSE" is a command, not a choice: it never stays current.
        onVisibleChanged: {
            if (visible && instrumentsListView.currentIndex === 0)
                instrumentsListView.currentIndex = -1
        }

        ListView {
            id: instrumentsListView
            objectName: "instrumentsListView"
            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: instrumentCluster

            delegate: Item {
                id: typeRow
                objectName: "typeRow" + index

                readonly property bool current: ListView.isCurrentItem
                readonly property real iconSize: (current ? 100 : 60) * scaleFactor
                readonly property bool last: index === instrumentsListView.count - 1

                width: instrumentsListView.width
                height: iconSize + line.height + (last ? lastDot.height : 0)

                // Left of centre, so that the names have room beside the line.
                Image {
                    id: typeIcon
                    objectName: "typeIcon"
                    x: 50 * scaleFactor - width / 2
                    width: typeRow.iconSize
                    height: typeRow.iconSize
                    source: typeRow.current ? model.instrumentActiveIcon : model.instrumentInActiveIcon
                    fillMode: Image.PreserveAspectFit

                    MouseArea {
                        objectName: "typeArea"
                        anchors.fill: parent
                        onClicked: {
                            instrumentsListView.currentIndex = index
                            if (index === 0) {
                                rootItem.addButtonShown = true
                                rootItem.instrumentListOpen = false
                                return
                            }
                            instrumentCluster.selectedInstrumentType = index
                            mixerModel.setSelectedInstrumentTypeIndex(index)
                            rootItem.openInstrumentList()
                            instrumentCluster.expandInstrument()
                        }
                    }
                }

                Rectangle {
                    id: line
                    anchors.top: typeIcon.bottom
                    anchors.horizontalCenter: typeIcon.horizontalCenter
                    width: 1
                    height: 50 * scaleFactor
                    color: "#657280"
                }

                // Long names shrink to the type column's edge, which clips,
                // rather than being cut.
                Text {
                    objectName: "typeName"
                    anchors.top: typeIcon.bottom
                    anchors.left: typeIcon.horizontalCenter
                    anchors.leftMargin: 6 * scaleFactor
                    width: typeRow.width - x - 4 * scaleFactor
                    text: model.instrumentName
                    textFormat: Text.PlainText
                    color: "white"
                    opacity: 0.5
                    font.pointSize: 14 * fontFactor
                    fontSizeMode: Text.HorizontalFit
                    minimumPointSize: 7
                }

                Rectangle {
                    id: lastDot
                    anchors.top: line.bottom
                    anchors.horizontalCenter: typeIcon.horizontalCenter
                    visible: typeRow.last
                    width: 25 * scaleFactor
                    height: width
                    radius: width / 2
                    color: "#0F3547"
                }
            }
        }
    }

    Item {
        id: subListViewRect
        objectName: "subListViewRect"
        x: instrumentListviewHolder.width + 30 * scaleFactor
        anchors.verticalCenter: parent.verticalCenter
        // Up to the chooser's edge, which clips anything beyond.
        width: rootItem.instrumentListOpen ? Math.max(0, rootItem.implicitWidth - x) : 0
        height: Math.min(instrumentsSubListView.contentHeight, rootItem.height - 60 * scaleFactor)
        visible: rootItem.instrumentListOpen
        clip: true

        Behavior on width {
            NumberAnimation { duration: rootItem.animationDuration }
        }

        Image {
            x: 3 * scaleFactor
            width: 4 * scaleFactor
            height: parent.height
            source: "qrc:///Icons/Splitter.png"
            fillMode: Image.Stretch
        }

        ListView {
            id: instrumentsSubListView
            objectName: "instrumentsSubListView"
            anchors.fill: parent
            spacing: 30 * scaleFactor
            boundsBehavior: Flickable.StopAtBounds
            model: instrumentCluster.instruments

            delegate: Item {
                id: instrumentRow
                objectName: "instrumentRow" + index
                width: instrumentsSubListView.width
                height: 80 * scaleFactor

                Rectangle {
                    x: 0
                    anchors.verticalCenter: instrumentButton.verticalCenter
                    width: 10 * scaleFactor
                    height: width
                    radius: width / 2
                    color: "white"
                }

                Item {
                    id: instrumentButton
                    x: 25 * scaleFactor
                    width: 50 * scaleFactor
                    height: 50 * scaleFactor

                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: "#50E3C2"
                        opacity: 0.2
                    }

                    Image {
                        anchors.fill: parent
                        source: "qrc:///Icons/EmptyStripTextBackground.png"
                        fillMode: Image.PreserveAspectFit
                    }

                    Image {
                        anchors.fill: parent
                        anchors.margins: 10 * scaleFactor
                        source: modelData.instrumentIconNormal
                        fillMode: Image.PreserveAspectFit
                    }
                }

                Text {
                    anchors.top: instrumentButton.bottom
                    anchors.topMargin: 4 * scaleFactor
                    anchors.left: instrumentButton.left
                    width: instrumentRow.width - x - 4 * scaleFactor
                    text: modelData.instrumentName
                    textFormat: Text.PlainText
                    color: "white"
                    opacity: 0.5
                    font.pointSize: 14 * fontFactor
                    fontSizeMode: Text.HorizontalFit
                    minimumPointSize: 7
                }

                MouseArea {
                    id: ma
                    objectName: "instrumentArea"
                    anchors.fill: parent
                    drag.target: dragItem

                    onClicked: {
                        if (mixerModel.multiSelectMode)
                            return
                        instrumentsSubListView.currentIndex = index
                        rootItem.instrumentListOpen = false
                        mixerModel.addInstrument(modelData.instrument, instrumentCluster.selectedInstrumentType)
                    }
                    onPressed: {
                        // Not the onboarding's step: a press may be the start of a drag.
                        mixerModel.setSelectedInstrumentTypeIndex(-1)
                        dragItem.reset()
                        dragItem.instrumentType = instrumentCluster.selectedInstrumentType
                        dragItem.instrument = modelData.instrument
                        dragItem.imgSource = modelData.instrumentIconNormal
                        rootWindow.dragMouseArea = ma
                    }
                    onPositionChanged: {
                        var at = ma.mapToItem(dragItem.parent, mouse.x, mouse.y)
                        dragItem.x = at.x
                        dragItem.y = at.y - dragItem.height
                    }
                    onReleased: dragItem.Drag.drop()
                }
            }
        }
    }

    Connections {
        target: mixerModel
        function onIsDisconnectedChanged(isDisconnected) {
            if (isDisconnected) {
                rootItem.addButtonShown = true
                rootItem.instrumentListOpen = false
            }
        }
    }

    Connections {
        target: instrumentCluster
        function onExpandInstrumentCluster() {
            if (onBoardingWizard.isStepShown("OB_INSTRUMENT_TYPE"))
                return
            rootItem.addButtonShown = false
            onBoardingWizard.show("OB_INSTRUMENT_TYPE")
            if (instrumentCluster.selectedInstrumentType <= 0) {
                mixerModel.setSelectedInstrumentTypeIndex(1)
                instrumentCluster.selectedInstrumentType = 1
                instrumentsListView.currentIndex = 1
            }
        }
        function onExpandInstrument() {
            if (onBoardingWizard.isStepShown("OB_INSTRUMENT"))
                return
            rootItem.openInstrumentList()
            onBoardingWizard.show("OB_INSTRUMENT")
        }
    }

    Connections {
        target: onBoardingWizard
        function onCurrentStepChanged(currentStep) {
            switch (currentStep) {
            case "OB_ADD_INSTRUMENT":
                rootItem.addButtonShown = true
                instrumentCluster.selectedInstrumentType = -1
                mixerModel.setSelectedInstrumentTypeIndex(-1)
                onboardingBase.offsetY = 5 * scaleFactor
                onboardingBase.hilitItem = addInstrumentText
                break
            case "OB_INSTRUMENT_TYPE":
                onboardingBase.hilitItem = instrumentsListView
                break
            case "OB_INSTRUMENT":
                onboardingBase.hilitItem = subListViewRect
                break
            case "OB_FX":
            case "OB_DYN":
            case "OB_EQ":
                rootItem.addButtonShown = true
                break
            }
        }
    }
}
