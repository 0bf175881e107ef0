import QtQuick 2.15
import QvControls 1.0
import LobbySystemListModel 1.0
import "../CustomControls"
import "../Popups"

// "My Systems": the saved systems as tiles, with Load, Edit, Rename,
// Duplicate and Delete acting on the selected one. Lives in the main
// window's saved-systems overlay and opens the lobby overlay for editing.
Item {
    id: screen
    objectName: "mySystem"

    // The host switches between the mixer and the loudspeaker view on it.
    signal systemLoaded(var systemType)

    readonly property int maxRows: 256
    readonly property string speakersOnlySystem: "VKT KWD300 SPEAKERS ONLY"
    property alias grid: grid
    property alias createPrompt: createPrompt
    property alias renamePrompt: renamePrompt
    property alias duplicatePrompt: duplicatePrompt
    property alias deletePrompt: deletePrompt
    readonly property int row: grid.currentIndex
    readonly property int rowTypeIndex: grid.currentItem ? grid.currentItem.systemTypeIndex : -1
    readonly property bool loadEnabled: row >= 0 && grid.currentItem !== null
                                        && (rowTypeIndex === 0
                                            || (!mixerModel.isDisconnected && mixerModel.wmModel === rowTypeIndex)
                                            || mixerModel.isDisconnected || mixerModel.inOfflineMode)
                                        && appState.appMode === AppState.SetupMode
                                        && !lanbusDiscoveryThread.startDiscovery
                                        && row !== lobbySystemListModel.currentSystemIndex
    // The buttons but Load act on a saved system's tile; with none selected
    // they offer nothing.
    readonly property bool rowSelected: row > 0 && grid.currentItem !== null
    readonly property bool duplicateEnabled: rowSelected && lobbySystemListModel.systemCount < maxRows
    readonly property bool deleteEnabled: rowSelected && lobbySystemListModel.systemCount > 1
                                          && row !== lobbySystemListModel.currentSystemIndex

    function selectRow(row) {
        grid.currentIndex = row
    }

    function selectInserted(row) {
        if (grid.count >= 2)
            grid.currentIndex = row
    }

    // The create tile opens the name prompt; any other selects its system.
    function clickTile(row) {
        if (row === 0)
            createPrompt.open()
        else
            grid.currentIndex = row
    }

    // The create tile is off once the list is full.
    function tileEnabled(row) {
        return !(row === 0 && lobbySystemListModel.systemCount >= maxRows)
    }

    // Over whatever prompt is open, which stays open.
    function showMessage(text) {
        systemMessage.titleString = text
        systemMessage.open()
    }

    function nameAt(row) {
        return lobbySystemListModel.getIndexData(row, LobbySystemListModel.NameRole)
    }

    function load() {
        mySytemOverlay.close()
        if (row > 0) {
            lobbySystemListModel.syncAction = LobbySystemListModel.SyncSend
            lobbySystemListModel.setCurrentLobbySystem(row)
        }
        mixerModel.inDeviceView = false
    }

    function edit() {
        if (row <= 0)
            return
        lobbySystemListModel.setEditingLobbySystem(row)
        lobbyOverlay.index = row
        lobbyOverlay.open()
    }

    function rename() {
        if (row <= 0)
            return
        renamePrompt.row = row
        renamePrompt.open()
    }

    function duplicate() {
        if (row <= 0)
            return
        duplicatePrompt.row = row
        duplicatePrompt.titleString = "Do you want to duplicate " + nameAt(row) + "?"
        duplicatePrompt.open()
    }

    function remove() {
        if (row <= 0)
            return
        var name = nameAt(row)
        deletePrompt.row = row
        if (row === lobbySystemListModel.currentSystemIndex)
            deletePrompt.titleString = "'" + name + "' is currently in use. Deleting the system will clear the current"
                + " settings and all the stored settings. Do you want to delete '" + name + "'?"
        else
            deletePrompt.titleString = "Deleting the system will clear all the stored settings. Do you want to delete '"
                + name + "'?"
        deletePrompt.open()
    }

    function editLoadedSpeakerOnlySystem() {
        if (lobbySystemListModel.currentSystemType !== speakersOnlySystem)
            return
        grid.currentIndex = lobbySystemListModel.currentSystemIndex
        edit()
    }

    // A system opened while the scene was being made is announced by the
    // list already: completing then announces nothing more.
    property bool systemAnnounced: false

    Component.onCompleted: {
        grid.currentIndex = lobbySystemListModel.currentSystemIndex
        if (!systemAnnounced)
            systemLoaded(lobbySystemListModel.currentSystemType)
    }

    Connections {
        target: lobbySystemListModel
        function onCurrentSystemTypeChanged() {
            screen.systemAnnounced = true
            screen.systemLoaded(lobbySystemListModel.currentSystemType)
        }
        function onCurrentSystemIndexChanged() {
            grid.currentIndex = lobbySystemListModel.currentSystemIndex
        }
        // The grid learns of the row only after this handler: selected at
        // once, the row would have no tile and every button would act on
        // nothing.
        function onRowsInserted(parent, first, last) {
            Qt.callLater(screen.selectInserted, first)
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 90 * scaleFactor
        color: "#071b27"
        radius: 10 * scaleFactor

        Text {
            id: title
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.margins: 30 * scaleFactor
            text: "My Systems"
            color: "#9B9B9B"
            font.family: "Helvetica"
            font.pixelSize: 24 * fontFactor
        }

        ImageButton {
            objectName: "mySystemCloseButton"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 30 * scaleFactor
            width: 30 * scaleFactor
            height: 30 * scaleFactor
            backgroundImage.source: "qrc:///Icons/Icon_Cancel.png"
            onClicked: mySytemOverlay.close()
        }

        Row {
            id: buttons
            anchors.top: title.bottom
            anchors.topMargin: 50 * scaleFactor
            anchors.left: title.left
            spacing: 15 * scaleFactor

            SystemActionButton {
                objectName: "loadButton"
                text: "Load"
                enabled: screen.loadEnabled
                onClicked: screen.load()
            }
            SystemActionButton {
                objectName: "editButton"
                text: "Edit"
                enabled: screen.rowSelected
                onClicked: screen.edit()
            }
            SystemActionButton {
                objectName: "renameButton"
                text: "Rename"
                enabled: screen.rowSelected
                onClicked: screen.rename()
            }
            SystemActionButton {
                objectName: "duplicateButton"
                text: "Duplicate"
                enabled: screen.duplicateEnabled
                onClicked: screen.duplicate()
            }
            SystemActionButton {
                objectName: "deleteButton"
                text: "Delete"
                enabled: screen.deleteEnabled
                onClicked: screen.remove()
            }
        }

        GridView {
            id: grid
            objectName: "systemsGrid"
            anchors.top: buttons.bottom
            anchors.topMargin: 50 * scaleFactor
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 30 * scaleFactor
            anchors.rightMargin: 30 * scaleFactor
            anchors.bottomMargin: 30 * scaleFactor
            cellWidth: 270 * scaleFactor
            cellHeight: 200 * scaleFactor
            flow: GridView.FlowLeftToRight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            currentIndex: -1
            model: lobbySystemListModel

            onCurrentIndexChanged: {
                if (currentIndex <= 0) {
                    if (currentIndex !== -1)
                        currentIndex = -1
                    lobbyOverlay.index = -1
                } else {
                    lobbyOverlay.index = currentIndex
                }
            }
            onCountChanged: {
                if (count >= 2 && currentIndex === -1)
                    currentIndex = 1
            }

            delegate: SystemTile {
                readonly property int systemTypeIndex: model.systemTypeIndex
                row: index
                name: model.name
                systemType: model.systemType
                date: model.date
                enabled: screen.tileEnabled(index)
                isCurrentSystem: index === lobbySystemListModel.currentSystemIndex
                isGridCurrent: GridView.isCurrentItem
                onClicked: screen.clickTile(index)
            }
        }
    }

    MySystemPrompt {
        id: createPrompt
        objectName: "createPrompt"
        parent: screen
        width: 850 * scaleFactor
        height: 255 * scaleFactor
        x: (screen.width - width) / 2
        y: (screen.height - height) / 2
        titleString.text: "Name your system"
        actionString.text: "OK"
        cancelString.text: "Cancel"
        onAboutToShow: systemNameString.text = lobbySystemListModel.lobbySystemDefaultName
        onActionButtonClicked: {
            var problem = lobbySystemListModel.systemNameProblem(systemNameString.text, -1)
            if (problem.length > 0) {
                screen.showMessage(problem)
                return
            }
            lobbySystemListModel.createNewSystem(systemNameString.text)
            lobbyOverlay.open()
            close()
        }
        onCancelButtonClicked: close()
    }

    MySystemPrompt {
        id: renamePrompt
        objectName: "renamePrompt"
        property int row: -1
        parent: screen
        width: 850 * scaleFactor
        height: 255 * scaleFactor
        x: (screen.width - width) / 2
        y: (screen.height - height) / 2
        titleString.text: "Rename your system"
        actionString.text: "OK"
        cancelString.text: "Cancel"
        onAboutToShow: systemNameString.text = screen.nameAt(row)
        onActionButtonClicked: {
            var name = systemNameString.text
            var problem = lobbySystemListModel.systemNameProblem(name, row)
            if (problem.length === 0 && !lobbySystemListModel.setIndexData(row, name, LobbySystemListModel.NameRole))
                problem = "'" + screen.nameAt(row) + "' could not be renamed."
            if (problem.length > 0) {
                renameMessage.titleString = problem
                renameMessage.open()
                return
            }
            close()
        }
        onCancelButtonClicked: close()

        ActionPromptPopup {
            id: renameMessage
            objectName: "renameMessage"
            width: renamePrompt.width * 0.7
            height: renamePrompt.height * 0.8
            x: (renamePrompt.width - width) / 2
            y: (renamePrompt.height - height) / 2
            border.color: "#888888"
            border.width: Math.max(1, 2 * scaleFactor)
            actionString: "OK"
            onActionBtnClicked: close()
        }
    }

    ActionPromptPopup {
        id: duplicatePrompt
        objectName: "duplicatePrompt"
        property int row: -1
        parent: screen
        width: 850 * scaleFactor
        height: 255 * scaleFactor
        x: (screen.width - width) / 2
        y: (screen.height - height) / 2
        actionString: "Yes"
        cancelString: "No"
        onActionBtnClicked: {
            var problem = lobbySystemListModel.duplicateSystem(row)
            close()
            if (problem.length > 0)
                screen.showMessage(problem)
        }
        onCancelBTnClicked: close()
    }

    ActionPromptPopup {
        id: deletePrompt
        objectName: "deletePrompt"
        property int row: -1
        parent: screen
        width: 850 * scaleFactor
        height: 255 * scaleFactor
        x: (screen.width - width) / 2
        y: (screen.height - height) / 2
        actionString: "Delete"
        cancelString: "Cancel"
        buttonBackgroundColor: "#ed8c84"
        onActionBtnClicked: {
            close()
            lobbySystemListModel.removeSystemFromExistingList(row)
        }
        onCancelBTnClicked: close()
    }

    ActionPromptPopup {
        id: systemMessage
        objectName: "systemMessage"
        parent: screen
        width: 600 * scaleFactor
        height: 200 * scaleFactor
        x: (screen.width - width) / 2
        y: (screen.height - height) / 2
        border.color: "#888888"
        border.width: Math.max(1, 2 * scaleFactor)
        actionString: "OK"
        onActionBtnClicked: close()
    }
}
