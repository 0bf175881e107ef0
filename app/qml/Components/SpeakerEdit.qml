import QtQuick 2.15
import QvControls 1.0
import "../controls"

// The set-up column of the selected loudspeaker: its model, name, the aux
// output feeding a monitor in mixer mode, and what the network knows of it.
Rectangle {
    id: root

    property var devModel: speakersModel.selectedSpeaker
    property string typeStr: devModel ? devModel.modelName : ""
    // The controller shows the aux selector for monitors.
    property bool isMon: true
    readonly property bool inMonitorGroup: devModel !== null && devModel.group >= QmlEnums.Monitor1
                                           && devModel.group <= QmlEnums.Monitor8
    readonly property var infoRows: devModel ? [["Firmware Version:", devModel.fwVersion],
                                                ["IP Address:", devModel.ipString],
                                                ["MAC Address:", devModel.macString]] : []

    function showAuxPort() {
        if (devModel)
            auxCombo.selectedIndex = devModel.auxPort
    }

    color: "#0B1C28"

    onDevModelChanged: {
        nameTxt.inEditMode = false
        showAuxPort()
    }

    Text {
        id: typeText
        objectName: "typeStr"
        anchors.top: parent.top
        anchors.topMargin: 10 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.typeStr
        textFormat: Text.PlainText
        color: "#657280"
        font.pointSize: 14 * fontFactor
        font.bold: true
    }

    ElidingTextInput {
        id: nameTxt
        objectName: "nameTxt"
        anchors.top: typeText.bottom
        anchors.topMargin: 10 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 20 * scaleFactor
        visible: root.devModel !== null && root.devModel.inGroup
        userText: root.devModel ? root.devModel.editableName : ""
        blankText: "NAME"
    }

    StyledComboBox {
        id: auxCombo
        objectName: "auxCombo"
        anchors.top: nameTxt.bottom
        anchors.topMargin: 14 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 40 * scaleFactor
        height: 30 * scaleFactor
        model: ["AUX None", "AUX1", "AUX2", "AUX3", "AUX4"]
        visible: root.isMon && appState.inMixerMode && root.inMonitorGroup
        onVisibleChanged: {
            if (visible)
                root.showAuxPort()
        }
        onCurrentIndexChanged: {
            if (root.devModel && selectedIndex >= 0 && root.devModel.auxPort !== selectedIndex)
                root.devModel.auxPort = selectedIndex
        }
    }

    Column {
        id: info
        objectName: "infoColumn"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10 * scaleFactor
        anchors.left: parent.left
        anchors.leftMargin: 10 * scaleFactor
        anchors.right: parent.right
        spacing: 4 * scaleFactor

        Repeater {
            model: root.infoRows
            delegate: Column {
                objectName: "infoPair"
                width: info.width
                visible: modelData[1] !== ""
                height: visible ? implicitHeight : 0
                Text {
                    text: modelData[0]
                    textFormat: Text.PlainText
                    color: "#657280"
                    font.pointSize: 10 * fontFactor
                }
                // A MAC address is wider than the column at full size: long
                // values shrink to it.
                Text {
                    objectName: "infoValue"
                    width: parent.width
                    text: modelData[1]
                    textFormat: Text.PlainText
                    color: "white"
                    font.pointSize: 11 * fontFactor
                    fontSizeMode: Text.HorizontalFit
                    minimumPointSize: 7
                    elide: Text.ElideRight
                }
            }
        }
    }
}
