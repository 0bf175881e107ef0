import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls 1.4 as Controls1
import "../CustomControls"

// The factory ("Mixer") and user preset lists of a channel or effect, with
// Load and Save. The embedding screen fills the list and acts on the signals.
Popup {
    id: popup

    property string selectedPresetName: currentIndex >= 0 ? list.selectedItemText : "No Preset"
    property alias presetListModel: list.model
    property alias currentIndex: list.currentIndex
    property bool menuItemsVisible: true
    property alias factoryButton: factoryButton
    property alias presetListView: list

    signal openPresetSavePopup
    signal factoryButtonClicked
    signal userButtonClicked
    signal loadLabelClicked
    // For the embedding screens; no element here emits them.
    signal saveLabelClicked
    signal saveAsLabelClicked

    modal: false
    dim: false
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnPressOutsideParent
    padding: 0

    background: Rectangle {
        color: "#031324"
    }

    contentItem: Item {
        Controls1.ExclusiveGroup {
            id: listGroup
        }

        component ListButton: ImageButton {
            width: 100 * scaleFactor
            height: 44 * scaleFactor
            y: 5 * scaleFactor
            checkable: true
            exclusiveGroup: listGroup
            backgroundRect.radius: 5 * scaleFactor
            backgroundRect.border.width: 1
            backgroundRect.border.color: "#657280"
            backgroundRect.color: checked ? "#095571" : "#082037"
            buttonText.color: checked ? "#FFFFFF" : "#657280"
            buttonText.font.pointSize: 16 * fontFactor
        }

        ListButton {
            id: factoryButton
            objectName: "factoryButton"
            anchors.left: parent.left
            anchors.leftMargin: 10 * scaleFactor
            text: "Mixer"
            checked: true
            onClicked: if (checked) popup.factoryButtonClicked()
        }

        ListButton {
            id: userButton
            objectName: "userButton"
            anchors.right: parent.right
            anchors.rightMargin: 10 * scaleFactor
            text: "User"
            onClicked: if (checked) popup.userButtonClicked()
        }

        Image {
            id: upArrow
            objectName: "upArrow"
            anchors.top: factoryButton.bottom
            anchors.topMargin: 30 * scaleFactor
            width: parent.width
            height: 10 * scaleFactor
            fillMode: Image.PreserveAspectFit
            source: "qrc:///Icons/UpArrow.png"
            MouseArea {
                anchors.fill: parent
                onClicked: if (list.currentIndex > 0) list.currentIndex -= 1
            }
        }

        CustomListView {
            id: list
            objectName: "chPresetListView"
            anchors.top: upArrow.bottom
            anchors.bottom: downArrow.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 10 * scaleFactor
        }

        Image {
            id: downArrow
            objectName: "downArrow"
            anchors.bottom: loadButton.top
            anchors.bottomMargin: 25 * scaleFactor
            width: parent.width
            height: 10 * scaleFactor
            fillMode: Image.PreserveAspectFit
            source: "qrc:///Icons/DownArrow.png"
            MouseArea {
                anchors.fill: parent
                onClicked: if (list.currentIndex < list.count - 1) list.currentIndex += 1
            }
        }

        component ActionButton: ImageButton {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 5 * scaleFactor
            anchors.rightMargin: 5 * scaleFactor
            height: 44 * scaleFactor
            backgroundRect.radius: 5 * scaleFactor
            backgroundRect.border.width: 1
            backgroundRect.border.color: "#657280"
            backgroundRect.color: "#082037"
            buttonText.font.pointSize: 16 * fontFactor
        }

        ActionButton {
            id: loadButton
            objectName: "loadButton"
            anchors.bottom: saveButton.top
            anchors.bottomMargin: 10 * scaleFactor
            text: "Load"
            onClicked: {
                popup.loadLabelClicked()
                popup.close()
            }
        }

        ActionButton {
            id: saveButton
            objectName: "saveButton"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 5 * scaleFactor
            text: "Save"
            onClicked: {
                popup.openPresetSavePopup()
                popup.close()
            }
        }

        ActionButton {
            objectName: "saveAsButton"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 5 * scaleFactor
            visible: false
            text: "Save As"
            onClicked: {
                popup.openPresetSavePopup()
                popup.close()
            }
        }
    }
}
