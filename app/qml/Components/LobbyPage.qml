import QtQuick 2.15
import QtQuick.Layouts 1.15
import LobbySystemListModel 1.0
import "../CustomControls"
import "../Popups"

// Creates or edits one saved system: its name, primary component and venue.
// Everything is read again from the list's editing item whenever that item
// changes or the page is shown or hidden; the host closes the page on each
// of the three signals.
Item {
    id: page
    objectName: "lobbyPage"

    signal saveClicked
    signal cancelClicked
    signal createSystemClicked(var systemType)

    property var editingLobbySystem: lobbySystemListModel.editingLobbySystem
    property var currentLobbySystem: lobbySystemListModel.currentLobbySystem
    // The list row being edited; the host sets it.
    property int index: 0
    property bool isNew: false
    property alias nameField: nameField
    property alias componentSelector: componentColumn
    property alias venueSelector: venueColumn
    property alias messagePopup: messagePopup

    readonly property bool editingCurrent: editingLobbySystem === currentLobbySystem
    // A name of blanks alone would be an invisible tile. A connected mixer of
    // one model cannot be given a system of another.
    readonly property bool modelRefused: editingCurrent && !mixerModel.isDisconnected
                                         && mixerModel.wmModel !== componentColumn.currentIndex
    readonly property bool canCommit: nameField.text.trim().length > 0 && !modelRefused
    // Why the current system keeps its mixer model, said by the button it disables.
    readonly property string modelRefusal: {
        if (!modelRefused)
            return ""
        var model = lobbyDeviceListModel.getIndexData(mixerModel.wmModel)
        if (mixerModel.inOfflineMode)
            return "The current system is open offline on a simulated " + model
                + ": load another system to change its primary component."
        return "The connected mixer is a " + model + ": the current system's primary component must match it."
    }

    function reload() {
        nameField.text = ""
        componentColumn.model = []
        venueColumn.model = []
        genreColumn.model = []
        isNew = true
        var item = editingLobbySystem
        if (!item)
            return
        nameField.text = item.systemName
        componentColumn.model = lobbyDeviceListModel
        venueColumn.model = item.venueList
        genreColumn.model = item.genreList
        isNew = item.isNew
        componentColumn.currentIndex = item.systemTypeIndex
        venueColumn.currentIndex = item.venueTypeIndex
    }

    function showMessage(text) {
        messagePopup.titleString = text
        messagePopup.open()
    }

    // False, with nothing written, when the name cannot be taken.
    function writeRow(row, name, item) {
        var systems = lobbySystemListModel
        if (!systems.setIndexData(row, name, LobbySystemListModel.NameRole))
            return false
        systems.setIndexData(row, lobbyDeviceListModel.getIndexData(componentColumn.currentIndex),
                             LobbySystemListModel.SystemTypeRole)
        systems.setIndexData(row, componentColumn.currentIndex, LobbySystemListModel.SystemTypeIndexRole)
        systems.setIndexData(row, item.venueList[venueColumn.currentIndex], LobbySystemListModel.VenueTypeRole)
        systems.setIndexData(row, venueColumn.currentIndex, LobbySystemListModel.VenueTypeIndexRole)
        systems.setIndexData(row, item.genreList[genreColumn.currentIndex], LobbySystemListModel.GenreRole)
        return true
    }

    function commit() {
        var item = editingLobbySystem
        if (!item)
            return
        var name = nameField.text
        var systems = lobbySystemListModel
        if (isNew) {
            var problem = systems.systemNameProblem(name, -1)
            if (problem.length > 0) {
                showMessage(problem)
                return
            }
            // A system that could not be added has no row of its own to fill.
            if (!systems.addSystemToExistingList()) {
                showMessage("'" + item.systemName + "' could not be created.")
                return
            }
            var row = systems.systemCount - 1
            writeRow(row, name, item)
            createSystemClicked(item.systemType)
            systems.systemCreated(row)
            return
        }
        var refused = systems.systemNameProblem(name, index)
        if (refused.length > 0) {
            showMessage(refused)
            nameField.text = item.systemName
            return
        }
        if (!writeRow(index, name, item)) {
            showMessage("'" + item.systemName + "' could not be renamed.")
            return
        }
        saveClicked()
    }

    function cancel() {
        var item = editingLobbySystem
        var created = isNew
        cancelClicked()
        if (created) {
            lobbySystemListModel.cancelCreatedSystem()
        } else if (item) {
            nameField.text = item.systemName
            componentColumn.currentIndex = item.systemTypeIndex
            venueColumn.currentIndex = item.venueTypeIndex
        }
    }

    function chooseComponent(row) {
        var item = editingLobbySystem
        if (canCommit && !isNew && item && row !== item.systemTypeIndex && item.systemTypeIndex !== 0)
            showMessage("Changing primary component will clear the stored settings.")
    }

    onEditingLobbySystemChanged: reload()
    onVisibleChanged: reload()
    Component.onCompleted: reload()

    Connections {
        target: page.editingLobbySystem
        ignoreUnknownSignals: true
        function onIsNewChanged() {
            page.isNew = page.editingLobbySystem.isNew
        }
    }

    Rectangle {
        id: panel
        anchors.centerIn: parent
        width: 1185 * scaleFactor
        height: 845 * scaleFactor
        radius: 10 * scaleFactor
        color: "black"

        Text {
            id: title
            objectName: "lobbyTitle"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.margins: 30 * scaleFactor
            text: page.isNew ? "Creating a System" : "Editing a System"
            textFormat: Text.PlainText
            color: "#9B9B9B"
            font.family: "Helvetica"
            font.pixelSize: 24 * fontFactor
        }

        Row {
            id: stateLabels
            anchors.top: title.bottom
            anchors.topMargin: 20 * scaleFactor
            anchors.left: title.left
            spacing: 20 * scaleFactor
            Text {
                text: "NEW"
                color: page.isNew ? "#FFFFFF" : "#657280"
                font.family: "Helvetica"
                font.pixelSize: 18 * fontFactor
            }
            Text {
                text: "EXISTING"
                color: page.isNew ? "#657280" : "#FFFFFF"
                font.family: "Helvetica"
                font.pixelSize: 18 * fontFactor
            }
        }

        SystemNameInput {
            id: nameField
            objectName: "lobbyNameField"
            anchors.top: stateLabels.bottom
            anchors.topMargin: 20 * scaleFactor
            anchors.left: title.left
            width: 400 * scaleFactor
            color: "#D7D5D5"
            font.pixelSize: 18 * fontFactor
        }
        Rectangle {
            anchors.top: nameField.bottom
            anchors.topMargin: 4 * scaleFactor
            anchors.left: nameField.left
            width: nameField.width
            height: 1
            color: "#272E37"
        }
        Text {
            objectName: "nameProblem"
            anchors.top: nameField.bottom
            anchors.topMargin: 10 * scaleFactor
            anchors.left: nameField.left
            anchors.right: parent.right
            anchors.rightMargin: 30 * scaleFactor
            visible: text.length > 0
            text: nameField.problem
            textFormat: Text.PlainText
            color: "#ed8c84"
            elide: Text.ElideRight
            font.family: "Helvetica"
            font.pixelSize: 14 * fontFactor
        }

        Rectangle {
            id: selectorArea
            anchors.top: nameField.bottom
            anchors.topMargin: 60 * scaleFactor
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 160 * scaleFactor
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 30 * scaleFactor
            anchors.rightMargin: 30 * scaleFactor
            color: "transparent"
            border.color: "#272E37"

            RowLayout {
                anchors.fill: parent
                anchors.margins: 20 * scaleFactor
                spacing: 0

                Item {
                    Layout.fillWidth: true
                }

                LobbySelector {
                    id: componentColumn
                    objectName: "componentSelector"
                    Layout.fillHeight: true
                    Layout.preferredWidth: 305 * scaleFactor
                    heading.text: "Select Primary Component"
                    heading.horizontalAlignment: venueColumn.visible ? Text.AlignLeft : Text.AlignHCenter
                    description.text: "Select the primary gear in your system or else skip this and we will detect"
                                      + " for you."
                    arrowsEnabled: page.isNew || lobbySystemListModel.currentSystemIndex !== page.index
                    onRowChosen: page.chooseComponent(row)
                    delegate: Rectangle {
                        readonly property bool selected: ListView.isCurrentItem
                        width: ListView.view.width
                        height: componentColumn.rowHeight
                        color: {
                            var fill = selected ? "#0D2827" : "#10171C"
                            return enabled ? fill : Qt.darker(fill, 1.5)
                        }
                        // The loudspeaker-only row has no status dot to leave
                        // room for; a long name shrinks before it is cut.
                        Text {
                            objectName: "componentName"
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.left: parent.left
                            anchors.leftMargin: 15 * scaleFactor
                            anchors.right: parent.right
                            anchors.rightMargin: (index === 0 ? 15 : 35) * scaleFactor
                            elide: Text.ElideRight
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 10
                            text: modelName
                            textFormat: Text.PlainText
                            color: parent.selected ? "white" : "#575C60"
                            font.family: "Helvetica"
                            font.pixelSize: 16 * fontFactor
                        }
                        Rectangle {
                            visible: index !== 0
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.right: parent.right
                            anchors.rightMargin: 15 * scaleFactor
                            width: 12 * scaleFactor
                            height: width
                            radius: width / 2
                            color: online ? "#50E3C2" : "#FF776C"
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: componentColumn.choose(index)
                        }
                    }
                }

                Item {
                    Layout.fillWidth: true
                }
                Rectangle {
                    visible: venueColumn.visible
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    color: "#979797"
                    opacity: 0.3
                }
                Item {
                    visible: venueColumn.visible
                    Layout.fillWidth: true
                }

                LobbySelector {
                    id: venueColumn
                    objectName: "venueSelector"
                    visible: componentColumn.currentIndex !== 0
                    Layout.fillHeight: true
                    Layout.preferredWidth: 305 * scaleFactor
                    heading.text: "Select Venue Type"
                    description.text: "This will use your venue size to suggest a good starting place for effects"
                                      + " and EQ for your music"
                    delegate: selectorRow
                }

                Item {
                    visible: venueColumn.visible
                    Layout.fillWidth: true
                }

                // Genre presets are not offered yet: the column is kept hidden.
                LobbySelector {
                    id: genreColumn
                    visible: false
                    Layout.fillHeight: true
                    Layout.preferredWidth: 305 * scaleFactor
                    heading.text: "Select Genre"
                    description.text: "Preset available on your mixer will be based on Genre"
                    delegate: selectorRow
                    onCurrentIndexChanged: {
                        if (page.editingLobbySystem && currentIndex >= 0)
                            page.editingLobbySystem.genre = page.editingLobbySystem.genreList[currentIndex]
                    }
                }
            }
        }

        Component {
            id: selectorRow
            Rectangle {
                id: selectorRowItem
                readonly property bool selected: ListView.isCurrentItem
                width: ListView.view.width
                height: (ListView.view.height - 3 * ListView.view.spacing) / 4
                color: selected ? "#0D2827" : "#10171C"
                Text {
                    anchors.fill: parent
                    anchors.leftMargin: 15 * scaleFactor
                    anchors.rightMargin: 5 * scaleFactor
                    verticalAlignment: Text.AlignVCenter
                    fontSizeMode: Text.Fit
                    minimumPixelSize: 8
                    text: modelData
                    textFormat: Text.PlainText
                    color: parent.selected ? "#96A2A1" : "#575C60"
                    font.family: "Helvetica"
                    font.pixelSize: 16 * fontFactor
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: selectorRowItem.ListView.view.currentIndex = index
                }
            }
        }

        Text {
            objectName: "lobbyCommitRefusal"
            anchors.right: commitRow.right
            anchors.bottom: commitRow.top
            anchors.bottomMargin: 10 * scaleFactor
            width: Math.min(parent.width - 60 * scaleFactor, 560 * scaleFactor)
            visible: text.length > 0
            text: page.modelRefusal
            textFormat: Text.PlainText
            color: "#ed8c84"
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignRight
            font.pixelSize: 14 * fontFactor
        }

        Row {
            id: commitRow
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 30 * scaleFactor
            spacing: 20 * scaleFactor

            DialogButton {
                objectName: "lobbyCancelButton"
                width: 142 * scaleFactor
                height: 40 * scaleFactor
                visible: lobbySystemListModel.systemCount > 1
                text: "Cancel"
                textPixelSize: (pressedNow ? 18 : 16) * fontFactor
                property bool pressedNow: false
                onPressed: pressedNow = true
                onReleased: pressedNow = false
                onClicked: page.cancel()
            }

            DialogButton {
                id: commitButton
                objectName: "lobbyCommitButton"
                width: 142 * scaleFactor
                height: 40 * scaleFactor
                enabled: page.canCommit
                text: page.isNew ? "Create System" : "Save Changes"
                backgroundRect.color: enabled ? "#095571" : Qt.darker("#095571", 2)
                backgroundRect.radius: 5 * scaleFactor
                buttonText.color: enabled ? "white" : "#888888"
                textPixelSize: (pressedNow ? 18 : 16) * fontFactor
                property bool pressedNow: false
                onPressed: pressedNow = true
                onReleased: pressedNow = false
                onClicked: page.commit()
            }
        }
    }

    ActionPromptPopup {
        id: messagePopup
        objectName: "lobbyMessagePopup"
        parent: page
        width: page.width / 2
        height: page.height / 4
        x: (page.width - width) / 2
        y: (page.height - height) / 2
        border.color: "#888888"
        border.width: Math.max(1, 2 * scaleFactor)
        actionString: "OK"
        onActionBtnClicked: close()
    }
}
